// The level-up that runs inside every write of the experience: one level at
// a time with its jingle, message and gains, then the learning walk.
#pragma once

namespace game {

// SttsUp — raise the statistics: adds the gains of the level that Lv now
// holds (six random numbers: hit points, magic points, attack, defence).
void SttsUp();

// Oboeruka — "will he learn?": the learning walk after a level-up: each spell
// learned shows its message with its jingle and a 1-second stand-still, and the
// walk starts again.
void Oboeruka();

// The part of one level-up after Lv, ScM and MaxShots show the new level:
// the level-up jingle, the gains, the message with its 2-second stand-still, the battle music and
// the learning walk. The statistics store calls it once per level.
void LevelUpSteps(int newLevel);

// Hangs LevelUpSteps on the statistics store's experience rule. Safe to call
// more than once.
void WireLevelUp();

}  // namespace game
