// The dungeons' fixed data: the map of each dungeon number, the tiles the
// hero may walk on, the chest tile and the floor digit a taken chest leaves,
// and what a move that ends on a cell does (exits, stairs, the magma's layer
// switch, the well's trap floors). Pure rules over the numbers; the dungeon
// window acts on them.
#pragma once

#include <cstdint>

namespace game {

// DungeonTable — one row per map slot (the well's floors 2 and 3 are the
// slots 3 and 4 that run under DungeonNo 2).
struct DungeonRow {
  int slot;               // DungeonMaps slot
  const char* file;       // its map file
  int width, height;      // in cells
  const char* caption;    // the window's title
};
// The row of a map slot 0 to 7 (nullptr for any other slot).
const DungeonRow* DungeonMapRow(int slot);

// World cells that lead into dungeons.
inline constexpr long kForestEntrance = 8044;
inline constexpr long kWellEntrance = 4426;   // the First Town
inline constexpr long kFaceWoodsEntrances[] = {13287, 13288, 13486, 13487, 13488};
inline constexpr long kDesertSouthEastEntrance = 25047;
inline constexpr long kMagmaEntrance = 25716;
// Where the hero stands on the world map after leaving the face woods.
inline constexpr long kFaceWoodsExitCell = 13687;

// May the hero walk onto tile `code` (-1: no tile) of dungeon `dungeonNo`.
bool DungeonWalkable(int dungeonNo, int code);
// The chest tile of a dungeon (-1 for none).
int ChestTile(int dungeonNo);
// The digit a taken chest leaves in its own map.
char ChestFloorDigit(int dungeonNo);

// What a move that ends on `cell` (holding tile `code`) does, before the
// chest prompt and the encounter step.
enum class CellAction {
  None,            // a plain step: chest prompt or encounter step
  ToWorld,         // leave to the world map
  ToFaceWoodsExit, // leave to the world map at kFaceWoodsExitCell
  ToFirstTown,     // up the well into the First Town
  Passage,         // through the passage into the desert town
  StairsDown,      // to the next well floor, arriving from above
  StairsUp,        // to the well floor above, arriving from below
  LayerSwitch,     // the magma's other layer
  TrapFloor2,      // well floor 2's trap floor puzzle
  TrapFloor3,      // well floor 3's warp floors
};
// wellFloor: 1 to 3 (only read in the well); passageOpen: story flag 2.
CellAction CellActionFor(int dungeonNo, int wellFloor, long cell, int code, bool passageOpen);

}  // namespace game
