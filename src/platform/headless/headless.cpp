#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/png/png_io.h"
#include "platform/events.h"
#include "platform/present.h"
#include "platform/vb.h"

namespace plat {

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}
HeadlessBackend::HeadlessBackend(const Options& o) : opt_(o) {}

uint32_t HeadlessBackend::Ticks() {
  return opt_.tickBase + static_cast<uint32_t>(static_cast<uint64_t>(std::floor(now_)));
}

double HeadlessBackend::SecondsOfDay() { return std::fmod(opt_.startSecondsOfDay + now_ / 1000.0, 86400.0); }

void HeadlessBackend::InjectAt(double atMs, const InputEvent& e) {
  if (atMs <= now_ && timed_.empty()) {
    ready_.push_back(e);
    return;
  }
  auto it = std::upper_bound(timed_.begin(), timed_.end(), atMs, [](double t, const Timed& x) { return t < x.at; });
  timed_.insert(it, Timed{atMs, e});
  while (!timed_.empty() && timed_.front().at <= now_) {
    ready_.push_back(timed_.front().e);
    timed_.pop_front();
  }
}

double HeadlessBackend::NextInputMs() const {
  double n = std::numeric_limits<double>::infinity();
  if (!timed_.empty()) n = timed_.front().at;
  if (scriptStep) n = std::min(n, scriptNext_);
  return n;
}

// Moves due timed input into the ready list and lets the script act.
void HeadlessBackend::RunScript() {
  if (inScript_) return;  // the script itself injecting input
  inScript_ = true;
  struct Leave { bool& f; ~Leave() { f = false; } } leave{inScript_};
  for (int guard = 0; guard < 100000; ++guard) {
    bool moved = false;
    while (!timed_.empty() && timed_.front().at <= now_) {
      ready_.push_back(timed_.front().e);
      timed_.pop_front();
      moved = true;
    }
    if (scriptStep && scriptNext_ <= now_) {
      scriptNext_ = scriptStep(now_);
      moved = true;
      continue;
    }
    if (!moved) return;
  }
}

void HeadlessBackend::Advance(double to) {
  if (to < now_) to = now_;
  // Stop at each instant some input is due on the way, so input arrives at
  // its own virtual time even inside a long wait.
  for (;;) {
    const double next = NextInputMs();
    if (next > to) break;
    now_ = std::max(now_, next);
    RunScript();
    if (NextInputMs() <= now_) break;  // a script that keeps wanting "now" stops here
  }
  now_ = to;
  if (now_ > opt_.limitMs) throw TestTimeout{"virtual time limit passed"};
  RunScript();
}

void HeadlessBackend::Poll(std::vector<InputEvent>& out) {
  RunScript();
  out.insert(out.end(), ready_.begin(), ready_.end());
  ready_.clear();
}

void HeadlessBackend::SleepUntil(double deadlineMs) { Advance(deadlineMs); }

void HeadlessBackend::WaitEventUntil(double deadlineMs) {
  if (!ready_.empty()) return;
  const double next = std::min(deadlineMs, NextInputMs());
  if (std::isinf(next)) throw TestTimeout{"nothing left to happen: no timer, no input"};
  Advance(next);
}

void HeadlessBackend::Present(const Image&) { ++presents; }

const Image& HeadlessBackend::LastPresented() const { return DesktopPicture(); }

void HeadlessBackend::PaceFrame(double lastPresentMs) {
  const double due = lastPresentMs + opt_.frameCostMs;
  if (now_ < due) Advance(due);
}

void RunUntil(const std::function<bool()>& pred, double limitMs) {
  Backend& b = CurrentBackend();
  const double until = b.NowMs() + limitMs;
  while (!pred()) {
    if (b.NowMs() > until) throw TestTimeout{"condition not met in time"};
    RunOneIteration();
  }
}

// The picture is composed from the windows as they are; no picture is
// presented for it, so a run that writes pictures keeps the pacing of one
// that does not.
bool SaveDesktopPng(const std::string& path) {
  const Image& d = DesktopPicture();
  png_io::Pixels px{d.width, d.height, d.pixels};
  return png_io::WriteFile(path, px);
}

}  // namespace plat
