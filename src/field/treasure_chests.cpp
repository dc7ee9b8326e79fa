/*
 * Keeps the one-time finds and runs the chest dialogue of the dungeons. A chest passes through
 * three calls: the prompt sets the Dg event fields and waits, the answer gives the item and sets
 * the TreasureTaken flag, and the closing turns the tile into floor. The map texts in DungeonMaps
 * are only working copies. TreasureTaken is the lasting record, and the write-back puts it into a
 * map again after that map is read.
 */
#include "field/treasure_chests.h"

#include <string>

#include "state/item_table.h"
#include "field/dang_f.h"
#include "field/dungeon_table.h"
#include "field/field_views.h"
#include "field/world_map.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {

namespace {

using P = TreasurePlace;

// A row's position must equal its `no`, because AnswerChestPrompt uses the number from TreasureAt
// as an index here. TreasureTaken is indexed by the same number.
constexpr TreasureRow kTreasures[] = {
    {0, P::Forest, 6146, Item::Candy},
    {1, P::Forest, 6394, Item::Candy},
    {2, P::Forest, 7794, Item::Herb},
    {3, P::Forest, 7829, Item::Exp200},
    {4, P::Forest, 560, Item::PhysicalUp},
    {5, P::Town, -1, Item::SecretMemo},
    {6, P::Town, -1, Item::SecretBook},
    {7, P::Town, -1, Item::Exp200},
    {8, P::Town, -1, Item::BlueSword},
    {9, P::DesertSouthEast, 15404, Item::Candy},
    {10, P::DesertSouthEast, 14615, Item::Herb},
    {11, P::DesertSouthEast, 11271, Item::Herb},
    {12, P::DesertSouthEast, 10644, Item::Exp200},
    {13, P::DesertSouthEast, 7422, Item::Candy},
    {14, P::DesertSouthEast, 7344, Item::MagicNut},
    {15, P::DesertSouthEast, 1110, Item::PhysicalUp},
    {16, P::DesertSouthEast, 1389, Item::Candy},
    {17, P::WellFloor1, 1747, Item::Exp200},
    {18, P::WellFloor1, 1672, Item::Exp200},
    {19, P::WellFloor1, 2503, Item::MagicNut},
    {20, P::WellFloor2, 2129, Item::Chocolate},
    {21, P::WellFloor3, 1370, Item::PhysicalUp},
    {22, P::WellFloor3, 2324, Item::Herb},
    {23, P::WellFloor3, 2409, Item::Chocolate},
    {24, P::FaceWoods, 4133, Item::Chocolate},
    {25, P::FaceWoods, 3803, Item::Exp200},
    {26, P::FaceWoods, 2783, Item::Lavender},
    {27, P::FaceWoods, 2320, Item::PhysicalUp},
    {28, P::FaceWoods, 1819, Item::Exp1500},
    {29, P::FaceWoods, 486, Item::MagicNut},
    {30, P::MagmaLayer6, 6540, Item::MagicFeather},
    {31, P::MagmaLayer7, 6431, Item::MagicNut},
    {32, P::MagmaLayer6, 5688, Item::AromaCandle},
    {33, P::MagmaLayer6, 5331, Item::Exp1500},
    {34, P::MagmaLayer7, 5450, Item::Heart},
    {35, P::MagmaLayer6, 4764, Item::Chocolate},
    {36, P::MagmaLayer7, 3674, Item::Heart},
    {37, P::MagmaLayer6, 1828, Item::Chocolate},
    {38, P::MagmaLayer6, 1845, Item::Exp200},
};

bool IsMagma(P p) { return p == P::MagmaLayer6 || p == P::MagmaLayer7; }

// The map slot of a place (the magma's chests by their own layer).
int SlotOf(P p) {
  switch (p) {
    case P::Forest: return 0;
    case P::DesertSouthEast: return 1;
    case P::WellFloor1: return 2;
    case P::WellFloor2: return 3;
    case P::WellFloor3: return 4;
    case P::FaceWoods: return 5;
    case P::MagmaLayer6: return 6;
    case P::MagmaLayer7: return 7;
    // Town finds have no map, so callers must leave them out before using the slot as an index.
    case P::Town: return -1;
  }
  return -1;
}

// The forest's floor is digit 0; the other places use 1.
char FloorDigitOf(P p) { return p == P::Forest ? '0' : '1'; }

// A taken chest: floor in its own map; in the magma lava at the same cell of
// the other layer.
void MakeFloor(P place, int ownSlot, long cell) {
  PatchCell(G.DungeonMaps[ownSlot], cell, FloorDigitOf(place));
  // Treasure 30 at cell 6540, for example, leaves '1' in slot 6 and '2' in slot 7.
  if (IsMagma(place)) PatchCell(G.DungeonMaps[ownSlot == 6 ? 7 : 6], cell, '2');
}

// Either magma layer matches both, since CurrentTreasurePlace does not tell them apart.
bool SamePlace(P row, P place) { return row == place || (IsMagma(row) && IsMagma(place)); }

}  // namespace

std::span<const TreasureRow> TreasureTable() { return kTreasures; }

TreasurePlace CurrentTreasurePlace() {
  switch (G.DungeonNo) {
    case Dungeon::Forest: return P::Forest;
    case Dungeon::DesertSouthEast: return P::DesertSouthEast;
    case Dungeon::Well:
      // A WellFloor other than 2 or 3 counts as floor 1.
      return G.WellFloor == 2 ? P::WellFloor2 : G.WellFloor == 3 ? P::WellFloor3 : P::WellFloor1;
    case Dungeon::FaceWoods: return P::FaceWoods;
    case Dungeon::MagmaLayer1:
    case Dungeon::MagmaLayer2: return P::MagmaLayer6;
    default: return P::Town;
  }
}

int TreasureAt(TreasurePlace place, long cell) {
  // Town rows carry cell -1, so without this test a lookup of cell -1 would find treasure 5.
  if (place == P::Town) return -1;
  // With MagmaLayer6 and cell 6431 this finds treasure 31, although its row says MagmaLayer7. That
  // works only while no cell is listed in both layers.
  for (const TreasureRow& t : kTreasures)
    if (SamePlace(t.place, place) && t.cell == cell) return t.no;
  return -1;
}

void WriteBackTreasures(TreasurePlace place) {
  // The row's own place, not the argument, picks the slot, so one call for the magma patches each
  // chest in its right layer.
  for (const TreasureRow& t : kTreasures)
    if (t.place != P::Town && SamePlace(t.place, place) && IsSet(G.TreasureTaken[t.no]))
      MakeFloor(t.place, SlotOf(t.place), t.cell);
}

void OpenChestPrompt() {
  G.DgAnswerPending = kFlagSet;
  G.DgEventId = 1;
  G.DgEventStep = 1;
  G.DgMessageOpen = kFlagSet;
  const std::string ask = "足元に宝箱がある。#CHR#とりますか？#CHR##CHR#1:とる#CHR#2:とらない";
  const bool magma = G.DungeonNo == Dungeon::MagmaLayer1 || G.DungeonNo == Dungeon::MagmaLayer2;
  DangF().ShowDungeonMessage(magma ? "あちち・・・#CHR##CHR#" + ask : ask);
}

// A chest tile at a cell the table does not list gives nothing: the prompt
// closes as after "2".
void AnswerChestPrompt(int ch) {
  if (ch == '1') {
    const int no = TreasureAt(CurrentTreasurePlace(), G.DungeonPos);
    if (no >= 0) {
      const int item = kTreasures[no].item;
      // At 255 the count stays, yet the chest is still marked as taken.
      if (G.ItemCount[item] < 255) ++G.ItemCount[item];
      G.TreasureTaken[no] = kFlagSet;
      // Step 2 means the item is given and the message waits to be closed. No answer is pending
      // any more, so a second "1" should not reach this point.
      G.DgEventStep = 2;
      G.DgAnswerPending = 0;
      DangF().ShowDungeonMessage(std::string("Fenuは、[") + ItemName(item) + "]を手に入れた！！");
      return;
    }
  }
  // Reached by "2", or by "1" where no treasure is listed. Other keys leave the prompt waiting.
  if (ch == '1' || ch == '2') {
    G.DgEventStep = 0;
    G.DgMessageOpen = 0;
    G.DgAnswerPending = 0;
    DangF().DrawDungeonView();
  }
}

void CloseChest() {
  G.DgEventStep = 0;
  const int slot = DungeonMapSlot();
  const TreasurePlace place = CurrentTreasurePlace();
  // The place is MagmaLayer6 for both layers, so the map slot decides which layer holds the chest.
  if (IsMagma(place))
    MakeFloor(slot == 7 ? P::MagmaLayer7 : P::MagmaLayer6, slot, G.DungeonPos);
  else
    PatchCell(G.DungeonMaps[slot], G.DungeonPos, ChestFloorDigit(G.DungeonNo));
  // Drawn after the patch, so the view shows floor where the chest stood.
  DangF().DrawDungeonView();
  G.DgMessageOpen = 0;
}

}  // namespace game
