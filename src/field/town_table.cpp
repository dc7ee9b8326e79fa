/*
 * Answers questions about town cells and tiles from one constant table, with fixed mappings
 * between desert-town doors and palace cells. Lookups go through TownRowOf, so an unknown town
 * blocks nothing and has no exits.
 */
#include "field/town_table.h"

#include <algorithm>

#include "state/ids.h"

namespace game {

namespace {

bool In(std::initializer_list<int> list, long v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Indexed directly by town number, so the row order must match the Town ids.
const TownRow kTowns[Town::Count] = {
    {"＜ファーストタウン＞", "mati1.mdt", 80, 50, 1928, {1, 2, 4, 8},
     {436, 437, 438, 1847, 1913, 1927, 1993, 2007, 2073, 3556, 3557, 3558}},
    {"＜砂漠の町＞", "sbmachi.mdt", 50, 80, 3524, {1, 4, 6, 8}, {3573, 3574, 3575, 3576}},
    {"＜砂漠の町・宮殿１階＞", "kyuden1f.mdt", 40, 40, -1, {3, 4, 5, 7}, {}},
    {"＜砂漠の町・宮殿２階＞", "kyuden2f.mdt", 40, 40, -1, {2, 4, 6}, {}},
    {"＜ファーイースタウン＞", "mati2.mdt", 80, 50, 2083, {2, 3, 4, 6}, {2002, 2082}},
};

}  // namespace

const TownRow* TownRowOf(int townNo) { return townNo >= 0 && townNo < Town::Count ? &kTowns[townNo] : nullptr; }

bool TownStepAllowed(int townNo, int code, int facing) {
  const TownRow* row = TownRowOf(townNo);
  if (!row) return true;
  // Tile 6 is missing from this town's blocking list, so without this test it would be open from
  // above too.
  if (townNo == Town::FirstTown && code == 6) return facing != 1;
  return !In(row->blocking, code);
}

bool IsTownExit(int townNo, long cell) {
  const TownRow* row = TownRowOf(townNo);
  return row && In(row->exits, cell);
}

long PalaceArrivalFor(long desertCell) {
  if (desertCell == 469 || desertCell == 471) return 1290;
  if (desertCell >= 473 && desertCell <= 476) return 1300;
  if (desertCell == 478 || desertCell == 480 || desertCell == 482) return 1309;
  return -1;
}

// Each return cell is one 50-cell row below a palace door, not on it: 469 + 50 = 519.
long PalaceExitTo(long cell) {
  if (cell == 1330 || cell == 1331) return 519;
  if (cell >= 1338 && cell <= 1342) return 524;
  if (cell == 1348 || cell == 1349) return 530;
  return -1;
}

}  // namespace game
