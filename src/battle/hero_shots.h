// The hero's shots in the battle loop: flight and range, hits on enemies with
// the critical roll, obstacles.
#pragma once

namespace game {

// Steps a shot flies at level `lv` before it is spent; 0 means no limit
// (above level 30).
int ShotRange(long lv);

// The hero-shot phase of one loop step.
void HeroShotPhase();

}  // namespace game
