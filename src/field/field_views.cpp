/*
 * Fills a ViewContext from the global state for the world, a town or a dungeon. The map is passed
 * as a pointer into that state, not as a copy. Town and dungeon views share the guarded map lookup
 * and the effect fields, which the world view leaves untouched.
 */
#include "field/field_views.h"

#include <string>

#include "field/world_map.h"
#include "state/game_state.h"

namespace game {

namespace {

constexpr int kPalaceGroundFloor = 2;
constexpr int kWellDungeon = 2;
constexpr int kMapSlots = 100;

// A slot number outside the arrays reads as an empty map.
const std::string& MapOf(const std::string (&maps)[kMapSlots], int slot) {
  // Static, because a reference to it is returned and its address ends up in v.map.
  static const std::string none;
  return slot >= 0 && slot < kMapSlots ? maps[slot] : none;
}

void Effects(ViewContext& v, int code) {
  const bool kind1 = G.EffectOn && G.EffectKind == 1;
  v.recordEffect = kind1 && G.EffectPending;
  v.effectDrawsView = kind1;
  v.effectCode = code;
  v.effectTarget = G.EffectTargetCell;
}

}  // namespace

void WorldViewFromState(ViewContext& v) {
  v.kind = ViewKind::World;
  v.map = &G.WorldMap;
  v.width = kWorldWidth;
  v.height = kWorldHeight;
  v.pos = G.WorldPos;
  v.facing = G.WorldFacing;
}

void TownViewFromState(ViewContext& v) {
  v.kind = ViewKind::Town;
  v.map = &MapOf(G.TownMaps, G.TownNo);
  v.width = G.TownMapWidth;
  v.height = G.TownMapHeight;
  v.pos = G.TownPos;
  v.facing = G.TownFacing;
  v.palaceGuards = G.TownNo == kPalaceGroundFloor;
  v.heroHidden = G.HeroHidden != 0;
  Effects(v, 6);
}

// Well floors 1, 2 and 3 give slots 2, 3 and 4; elsewhere the dungeon number is the slot.
int DungeonMapSlot() { return G.DungeonNo == kWellDungeon ? 2 + G.WellFloor - 1 : G.DungeonNo; }

void DungeonViewFromState(ViewContext& v) {
  v.kind = ViewKind::Dungeon;
  v.map = &MapOf(G.DungeonMaps, DungeonMapSlot());
  v.width = G.DungeonMapWidth;
  v.height = G.DungeonMapHeight;
  v.pos = G.DungeonPos;
  v.facing = G.DungeonFacing;
  Effects(v, 9);
}

}  // namespace game
