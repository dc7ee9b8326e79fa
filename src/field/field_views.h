// Which map, size, position, facing and special drawing each field view
// takes from the game state. The window adds its strip and surfaces.
#pragma once

#include "field/scene_view.h"

namespace game {

// WorldMap, 200 by 150, WorldPos, WorldFacing.
void WorldViewFromState(ViewContext& v);
// TownMaps(TownNo), TownMapWidth by TownMapHeight, TownPos, TownFacing; the
// guards on the palace ground floor (TownNo 2), HeroHidden, and the crystal
// (code 6) as the kind-1 effect's target.
void TownViewFromState(ViewContext& v);
// The dungeon's map slot (DungeonNo; the well's slot 2 + WellFloor - 1),
// DungeonMapWidth by DungeonMapHeight, DungeonPos, DungeonFacing, and the
// lizard's tile (code 9) as the kind-1 effect's target.
void DungeonViewFromState(ViewContext& v);
// The dungeon map slot the view reads.
int DungeonMapSlot();

}  // namespace game
