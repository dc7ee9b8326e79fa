// The puzzles of the well's second and third floors: sixteen trap floors to
// be stepped on in their order to open the sealed door, and warp floors that
// carry the hero across the third floor, some by a switch.
#pragma once

#include <cstdint>

namespace game {

// Floor 2: what stepping on `cell` does to the flags (WellFlags 1 to 17)
// and which voice lines follow, in order (none, one or two).
enum class WellVoice { None, North, West, South, East, Wrong, DoorOpens };
struct TrapStep {
  bool trapFloor = false;   // the cell is one of the sixteen (a beep)
  WellVoice voices[2] = {WellVoice::None, WellVoice::None};
};
// Applies the step to `flags` (19 elements) and reports it. Cell 2369 of
// floor 2 is opened by the caller when the door voice is given.
TrapStep StepOnWellFloor2(int16_t* flags, long cell);
// The text a voice says.
const char* WellVoiceText(WellVoice v);

// Floor 3: the cell a move onto `cell` ends on, with the switch (WellFlags
// 18) changed as the groups say.
long WarpOnWellFloor3(long cell, int16_t& switchFlag);

// The beeps of the trap floors so far (a counter for tests and dumps).
int TrapFloorBeeps();

}  // namespace game
