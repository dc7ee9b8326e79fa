// The headless backend: a virtual clock that jumps to deadlines, scripted
// input injected when virtual time reaches it, PNG dumps of the desktop.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace plat {

class HeadlessBackend : public Backend {
 public:
  struct Options {
    double startSecondsOfDay = 10 * 3600;  // 10:00:00
    uint32_t tickBase = 1000000;
    double pumpCostMs = 0.1;
    double frameCostMs = 16;
    double limitMs = 3600.0 * 1000;        // a run stops with TestTimeout past this
  };
  HeadlessBackend();
  explicit HeadlessBackend(const Options& o);

  double NowMs() override { return now_; }
  uint32_t Ticks() override;
  double SecondsOfDay() override;
  void Poll(std::vector<InputEvent>& out) override;
  void SleepUntil(double deadlineMs) override;
  void WaitEventUntil(double deadlineMs) override;
  void Present(const Image& desktop) override;
  void PaceFrame(double lastPresentMs) override;
  void OpenHelp(const std::string& path) override { helpOpened.push_back(path); }
  void PumpCost() override { Advance(now_ + opt_.pumpCostMs); }

  // Input that arrives when the virtual clock reaches atMs.
  void InjectAt(double atMs, const InputEvent& e);
  void Inject(const InputEvent& e) { InjectAt(now_, e); }
  // A source of timed input asked whenever time passes (the driver's script):
  // it returns the time it next wants to run (infinity: never) and may
  // inject input. It is called with the current time.
  std::function<double(double nowMs)> scriptStep;
  double NextInputMs() const;

  // The desktop as the windows show it now (composed on demand; presenting
  // only counts pictures).
  const Image& LastPresented() const;
  bool WantsPixels() const override { return false; }
  int presents = 0;
  std::vector<std::string> helpOpened;
  const Options& options() const { return opt_; }
  void SetLimitMs(double ms) { opt_.limitMs = ms; }

 private:
  void Advance(double to);  // moves the clock, running the script on the way
  void RunScript();
  Options opt_;
  double now_ = 0;
  double scriptNext_ = 0;
  bool inScript_ = false;
  struct Timed { double at; InputEvent e; };
  std::deque<Timed> timed_;
  std::vector<InputEvent> ready_;
};

// Runs top-level iterations (a step when the step hook has one, else wait
// and pump) until pred holds, checked between iterations so nested sequences
// finish first. Throws TestTimeout past limitMs of virtual time from now.
void RunUntil(const std::function<bool()>& pred, double limitMs);

// Writes the last composed desktop as a PNG file.
bool SaveDesktopPng(const std::string& path);

}  // namespace plat
