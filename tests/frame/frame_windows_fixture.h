// A headless desktop with a program folder of its own for the title and
// prologue tests, and a probe window whose 1-ms timer runs at every pump,
// also inside the pumps of the staff roll and the prologue's scroll.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../platform/fixture.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "program_fixture.h"
#include "state/game_state.h"

namespace frame_test {

class ProbeWindow : public plat::Form {
 public:
  ProbeWindow() : Form("Probe", 40, 40, plat::FrameStyle::FixedDialog, "Probe"), Tick(*this, "Tick", 1, true) {
    Tick.onTimer = [this] {
      if (onTick) onTick();
    };
  }
  plat::TimerControl Tick;
  std::function<void()> onTick;
};

inline ProbeWindow& Probe() {
  static ProbeWindow window;
  return window;
}

class FrameWindows : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    program_.SetUp();
    dir_ = program_.Folder();
    program_.CopyGameFile("mainmap.mdt");
    plat::SetMsgResponder([this](const plat::MsgRecord& box, plat::MsgAnswer& a) {
      if (onMsgBox) onMsgBox(box);
      a = answer;
      return true;
    });
    Probe().onTick = nullptr;
    Probe().Load();
  }
  void TearDown() override {
    Probe().onTick = nullptr;
    program_.TearDown();
    Headless::TearDown();
  }
  void WriteMarker(const std::string& text) { ASSERT_TRUE(plat::files::WriteTaggedString("savearka.kvd", text)); }
  // A key with its character: 's' plain, 'S' with Shift.
  plat::InputEvent CharKey(char c) {
    if (c >= 'a' && c <= 'z') return KeyDown(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return KeyDown(c, plat::kShiftMask);
    return KeyDown(c);
  }
  void InjectAtSeconds(double s, char c) { backend->InjectAt(s * 1000.0, CharKey(c)); }
  double NowMs() { return backend->NowMs(); }

  plat::MsgAnswer answer = plat::MsgAnswer::Yes;
  std::function<void(const plat::MsgRecord&)> onMsgBox;
  program_test::FreshProgram program_;
  std::filesystem::path dir_;
};

}  // namespace frame_test
