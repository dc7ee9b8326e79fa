// A headless desktop with a virtual clock for the platform tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/forms.h"
#include "platform/headless/headless.h"
#include "platform/msgbox.h"
#include "platform/program.h"

namespace plat_test {

class Headless : public ::testing::Test {
 protected:
  void SetUp() override { Install(plat::HeadlessBackend::Options{}); }
  // The new backend is registered before the platform state is reset, so the reset runs against
  // it. A test can call this again to start over with other options.
  void Install(const plat::HeadlessBackend::Options& o) {
    backend = std::make_unique<plat::HeadlessBackend>(o);
    plat::SetBackend(backend.get());
    plat::ResetPlatformState();
  }
  // Desktop and events are reset while the backend is still registered. The pointer is cleared
  // last, before the fixture's destructor frees the backend it refers to.
  void TearDown() override {
    plat::ResetDesktop();
    plat::ResetEvents();
    plat::SetMsgResponder(nullptr);
    plat::SetBackend(nullptr);
  }
  // Only builds the event; nothing reaches a window until the test injects it.
  plat::InputEvent KeyDown(int k, int shift = 0) {
    plat::InputEvent e;
    e.kind = plat::InputKind::KeyDown;
    e.key = k;
    e.shift = shift;
    return e;
  }
  plat::InputEvent Mouse(plat::InputKind kind, int x, int y) {
    plat::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
  }
  std::unique_ptr<plat::HeadlessBackend> backend;
};

// A window that records what it receives.
class LogForm : public plat::Form {
 public:
  LogForm(std::string name, std::vector<std::string>& log, int w = 100, int h = 80)
      : Form(name, w, h, plat::FrameStyle::FixedDialog, name), log_(log) {}
  void OnLoad() override { log_.push_back(Name() + ".Load"); }
  void OnActivate() override { log_.push_back(Name() + ".Activate"); }
  // The entry is logged before the hook runs, so whatever a nested pump inside the hook records
  // comes after it.
  void OnKeyDown(int k, int s) override {
    log_.push_back(Name() + ".KeyDown " + std::to_string(k) + "/" + std::to_string(s));
    if (keyDown) keyDown(k);
  }
  void OnKeyPress(int c) override { log_.push_back(Name() + ".KeyPress " + std::to_string(c)); }
  void OnClick() override { log_.push_back(Name() + ".Click"); }
  std::function<void(int)> keyDown;
 private:
  // Held by reference: several windows can share one log, which then shows their order, and it
  // must outlive them.
  std::vector<std::string>& log_;
};

}  // namespace plat_test
