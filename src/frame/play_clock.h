// The clock window: never shown. It carries the play clock (Timer1) and the
// music loop timer (Timer2); the MIDI player it stands for is the audio
// backend behind PlayMusic.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms.h"

namespace game {

// The play time can count no further than this (9:6:7); it stays there.
inline constexpr int16_t kPlaySecondsCeiling = 32767;

// TimeF — the clock window: the play clock and the music loop timer.
class TimeFWindow : public plat::Form {
 public:
  TimeFWindow();
  // Timer1 — the play clock, every second, on from the load.
  plat::TimerControl Timer1;
  // Timer2 — the music loop timer, every second, on from start-up step 3.
  plat::TimerControl Timer2;
  void OnLoad() override;     // Timer1 on; the reference time := the system clock
  // Timer1: counts one second of play time when the system clock is more than
  // one second past the reference time, then moves the reference on by one.
  void PlayClockTick();
  // The reference time (seconds since midnight), read from the caption.
  double ReferenceTime() const;
};

// TimeF — the clock window (play clock and music loop timers); the one object.
TimeFWindow& TimeF();

// h:m:s in plain decimal without leading zeros (125 gives "0:2:5").
std::string FormatPlayTime(int seconds);

// The decimal text of a single-precision number, as the caption holds it.
std::string SingleText(float v);

}  // namespace game
