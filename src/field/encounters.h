// Random encounters and the starts of battles: the encounter countdown, the
// one start protocol of all four starters and the curtain wipe.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/surface.h"

namespace game {

// Who starts a battle. World and Dungeon are random battles (they count the
// encounter countdown); the boss starters run after their script set
// BossBattle := -1.
enum class BattleStarter { World, Dungeon, DungeonBoss, TownBoss };

// MapEncounterStep — the encounter countdown of the world map: called by the
// world map window after every step on it.
void MapEncounterStep();

// BattleStartSequence — the whole start of a battle: fieldWindow is the window
// the battle is started from, fieldView its visible view (the curtain is drawn
// there). For the random starters the countdown is counted first and the rest
// runs only on the step where it was 1.
void BattleStartSequence(BattleStarter starter, plat::Form& fieldWindow, plat::Surface& fieldView);

// CurtainWipe — the curtain: 45 growing yellow boxes merged over the view from
// its vertical centre line outwards.
void CurtainWipe(plat::Surface& view);

// The countdown's new value once it has gone below 0, by where the hero is
// (world map, or the dungeon DungeonNo while InDungeon is 1).
struct EncounterRoll {
  int base;
  int span;
};
EncounterRoll EncounterRerollFor(uint8_t inDungeon, uint8_t dungeonNo);

// The background (1 to 10, 0: keep the previous one) and terrain of a battle
// started by `starter` where the hero stands: the world tile under the hero
// for World, DungeonNo for the dungeon starters.
struct BattleGround {
  int background;   // BtHikei number; 0 = the previous background stays
  int terrain;      // BattleTerrain; only meaningful when background != 0
};
BattleGround BattleGroundFor(BattleStarter starter, char worldTile, uint8_t dungeonNo);

}  // namespace game
