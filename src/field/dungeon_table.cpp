/*
 * Answers each question about a dungeon from constants alone and keeps no state, so the same
 * arguments give the same result. DungeonMapRow is keyed by map slot, the other lookups by dungeon
 * number; the well is where the two part, with slots 2 to 4 under one number. An unknown number is
 * not walkable, has no chest tile and triggers no action.
 */
#include "field/dungeon_table.h"

#include <initializer_list>

#include "state/ids.h"

namespace game {

namespace {

constexpr DungeonRow kRows[] = {
    {0, "dang1.mdt", 100, 100, "＜森のダンジョン＞"},
    {1, "dang2.mdt", 130, 130, "＜砂漠の南東ダンジョン＞"},
    {2, "dang3b1.mdt", 60, 60, "＜ファーストタウン・井戸地下１階＞"},
    {3, "dang3b2.mdt", 60, 60, "＜ファーストタウン・井戸地下２階＞"},
    {4, "dang3b3.mdt", 60, 60, "＜ファーストタウン・井戸地下３階＞"},
    {5, "dang4.mdt", 60, 90, "＜顔の林のダンジョン＞"},
    {6, "dang5m1.mdt", 70, 100, "＜マグマのダンジョン＞"},
    {7, "dang5m2.mdt", 70, 100, "＜マグマのダンジョン＞"},
};

bool OneOf(int code, std::initializer_list<int> codes) {
  for (int c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

const DungeonRow* DungeonMapRow(int slot) {
  for (const DungeonRow& r : kRows)
    if (r.slot == slot) return &r;
  return nullptr;
}

// No list holds -1, so a missing tile blocks the hero. The tiles ChestTile names are in these
// lists, so a chest cell can be stepped on.
bool DungeonWalkable(int dungeonNo, int code) {
  switch (dungeonNo) {
    case Dungeon::Forest: return OneOf(code, {0, 2});
    case Dungeon::DesertSouthEast: return OneOf(code, {0, 1, 4, 5});
    case Dungeon::Well: return OneOf(code, {1, 3, 5, 6, 7});
    case Dungeon::FaceWoods: return OneOf(code, {1, 2});
    case Dungeon::MagmaLayer1:
    case Dungeon::MagmaLayer2: return OneOf(code, {1, 3, 4});
    default: return false;
  }
}

int ChestTile(int dungeonNo) {
  switch (dungeonNo) {
    case Dungeon::Forest:
    case Dungeon::FaceWoods: return 2;
    case Dungeon::DesertSouthEast: return 4;
    case Dungeon::Well:
    case Dungeon::MagmaLayer1:
    case Dungeon::MagmaLayer2: return 3;
    default: return -1;
  }
}

// The digit left behind must be walkable, or the emptied cell would block the hero: the forest's
// list has 0 but not 1, the other dungeons' lists have 1.
char ChestFloorDigit(int dungeonNo) { return dungeonNo == Dungeon::Forest ? '0' : '1'; }

CellAction CellActionFor(int dungeonNo, int wellFloor, long cell, int code, bool passageOpen) {
  switch (dungeonNo) {
    case Dungeon::Forest:
      return cell >= 9946 && cell <= 9951 ? CellAction::ToWorld : CellAction::None;
    case Dungeon::DesertSouthEast:
      if (cell == 8252 && passageOpen) return CellAction::Passage;
      return cell == 16834 ? CellAction::ToWorld : CellAction::None;
    case Dungeon::Well:
      // Cell numbers repeat between floors, so the floor is chosen first: 1889 leads to the First
      // Town on floor 1 and down the stairs on floor 2.
      switch (wellFloor) {
        case 1:
          if (cell == 1889) return CellAction::ToFirstTown;
          return cell == 2009 ? CellAction::StairsDown : CellAction::None;
        case 2:
          if (code == 7) return CellAction::TrapFloor2;
          if (cell == 1769) return CellAction::StairsUp;
          return cell == 1889 ? CellAction::StairsDown : CellAction::None;
        case 3:
          if (code == 7) return CellAction::TrapFloor3;
          return cell == 1769 ? CellAction::StairsUp : CellAction::None;
        default: return CellAction::None;
      }
    case Dungeon::FaceWoods:
      return cell >= 5188 && cell <= 5191 ? CellAction::ToFaceWoodsExit : CellAction::None;
    case Dungeon::MagmaLayer1:
    case Dungeon::MagmaLayer2:
      if (code == 4) return CellAction::LayerSwitch;
      return cell == 6614 || cell == 6615 ? CellAction::ToWorld : CellAction::None;
    default: return CellAction::None;
  }
}

}  // namespace game
