// The hero's shots in the battle loop (HeroShotPhase, battle_phases.h):
// travel and range, hits on enemies with the critical roll, obstacles.
#pragma once

#include "battle/battle_phases.h"

namespace game {

// Steps a shot flies at level `lv` before it is spent; 0 means no limit
// (above level 30).
int ShotRange(long lv);

}  // namespace game
