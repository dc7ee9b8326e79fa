#include "frame/play_clock.h"

#include <cstdio>
#include <cstdlib>

#include "frame/music_player.h"
#include "platform/clock.h"
#include "state/game_state.h"

namespace game {

namespace {
constexpr double kDaySeconds = 86400;
}

std::string FormatPlayTime(int seconds) {
  const int h = seconds / 3600, rest = seconds % 3600;
  return std::to_string(h) + ":" + std::to_string(rest / 60) + ":" + std::to_string(rest % 60);
}

std::string SingleText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

TimeFWindow::TimeFWindow()
    : Form("TimeF", 8, 8, plat::FrameStyle::None, "0"),
      Timer1(*this, "Timer1", 1000, false),
      Timer2(*this, "Timer2", 1000, false) {
  Timer1.onTimer = [this] { PlayClockTick(); };
  Timer2.onTimer = [] { MusicLoopTick(); };
}

void TimeFWindow::OnLoad() {
  Timer1.SetEnabled(true);
  SetCaption(SingleText(plat::Timer()));
}

double TimeFWindow::ReferenceTime() const { return std::strtod(Caption().c_str(), nullptr); }

void TimeFWindow::PlayClockTick() {
  double ref = ReferenceTime();
  // The system clock falls back to 0 at midnight: a difference far below
  // zero is a day later. One just below zero is a reference a hair ahead
  // of the clock (its text keeps seven digits) and counts nothing.
  double passed = static_cast<double>(plat::Timer()) - ref;
  if (passed < -1) passed += kDaySeconds;
  if (passed <= 1) return;
  // The 16-bit play time stops at its ceiling instead of overflowing.
  if (G.PlaySeconds < kPlaySecondsCeiling) ++G.PlaySeconds;
  G.PlayTimeText = FormatPlayTime(G.PlaySeconds);
  ref += 1;
  if (ref >= kDaySeconds) ref -= kDaySeconds;
  SetCaption(SingleText(static_cast<float>(ref)));
}

TimeFWindow& TimeF() {
  static TimeFWindow w;
  return w;
}

}  // namespace game
