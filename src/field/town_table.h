// TownTable — the five maps of the town window: the three towns and the two
// floors of the desert palace, with their captions, map files, sizes,
// arrival cells, the tiles that block a step, the world exits and the cells
// that link them.
#pragma once

#include <initializer_list>
#include <string>

namespace game {

struct TownRow {
  const char* caption;
  const char* mapFile;
  int width, height;
  int arrival;                       // -1: the floor keeps the cell it is entered at
  std::initializer_list<int> blocking;  // tile codes
  std::initializer_list<int> exits;     // cells that lead out to the world map
};

// The row of a town number 0 to 4 (nullptr for any other).
const TownRow* TownRowOf(int townNo);

// May the hero step onto a tile of town townNo in facing (1 down, 2 left,
// 3 right, 4 up)? The First Town's tile 6 blocks only a step down onto it;
// a cell the map text lacks (code -1) blocks nothing.
bool TownStepAllowed(int townNo, int code, int facing);

bool IsTownExit(int townNo, long cell);

namespace TownCell {
// First Town.
inline constexpr long FirstArrival = 1928;
inline constexpr long Sign = 710;
inline constexpr long SecretSpot = 2333;
inline constexpr long Well = 3102;
// Desert town.
inline constexpr long DesertArrival = 3524;
inline constexpr long Passage = 1292;
// Palace: the person's cells of the ground floor (the king at 340), the
// returns to the desert town, the upper floor's chests, doors and trap.
inline constexpr long King = 340;
inline constexpr long Crystal = 297;
inline constexpr long ChestExp = 299;
inline constexpr long ChestSword = 1290;
inline constexpr long StoreDoor = 968;
inline constexpr long StoreDoorFrom = 928;
inline constexpr long TrapDoor = 1056;
inline constexpr long TrapDoorFrom = 1096;
inline constexpr long Trap = 1016;
// Far East Town.
inline constexpr long FarEastArrival = 2083;
inline constexpr long FencedRoad = 2704;
inline constexpr long Elder = 2304;
}  // namespace TownCell

// The palace door group of a desert-town cell: the ground floor's arrival
// cell (-1 when the cell is no palace door). The door at 482 has no group of
// its own in the table; it arrives with 478 and 480 at 1309.
long PalaceArrivalFor(long desertCell);

// The desert-town cell the ground floor's exit at `cell` returns to (-1 when
// the cell is no exit).
long PalaceExitTo(long cell);

}  // namespace game
