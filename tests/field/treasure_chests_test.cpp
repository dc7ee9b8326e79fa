// Treasure chests: the table against the map files, the prompt, its three
// answers, the closing Enter, the floor digit (lava in the magma's other
// layer) and the write-back on every entry.
#include "field/treasure_chests.h"

#include <gtest/gtest.h>

#include <string>

#include "dungeon_fixture.h"
#include "field/dungeon_table.h"
#include "state/item_table.h"

namespace {

using game::DangF;
using game::G;
using game::kTrue;
using game::TreasurePlace;

// Checks the treasure table against the map files, then plays chests in the dungeon window from
// the step onto the cell to the floor left behind. The slot numbers here pick a map's table row
// and match the layers read back in the tests, with the well's floors at 2 to 4. A chest passes
// through a prompt, an answer that sets its taken flag, and an Enter that changes the map digit.
// Entering a dungeon again applies the taken flags to its maps.
int SlotOf(TreasurePlace p) {
  switch (p) {
    case TreasurePlace::Forest: return 0;
    case TreasurePlace::DesertSouthEast: return 1;
    case TreasurePlace::WellFloor1: return 2;
    case TreasurePlace::WellFloor2: return 3;
    case TreasurePlace::WellFloor3: return 4;
    case TreasurePlace::FaceWoods: return 5;
    case TreasurePlace::MagmaLayer6: return 6;
    case TreasurePlace::MagmaLayer7: return 7;
    default: return -1;
  }
}

class Chests : public field_test::DungeonTest {
 protected:
  // A walkable cell that holds no chest.
  static bool Plain(long cell) {
    // Map cells are digit characters, so '2' becomes code 2. Chest cells are left out so that the
    // hero never starts a step from another chest.
    const int code = Cell(cell) - '0';
    return game::DungeonWalkable(G.DungeonNo, code) && code != game::ChestTile(G.DungeonNo);
  }
  // Steps onto `cell` from a walkable neighbour (the hero stands there first).
  void StepOnto(long cell) {
    const long w = G.DungeonMapWidth;
    struct Way {
      long from;
      int key;
    };
    // Each neighbour is paired with the key that leads back to the cell: from the one above, a row
    // width less, the key is Down.
    const Way ways[] = {{cell - w, plat::key::Down}, {cell + w, plat::key::Up}, {cell - 1, plat::key::Right},
                        {cell + 1, plat::key::Left}};
    for (const Way& way : ways) {
      if (!Plain(way.from)) continue;
      Stand(way.from, 1);
      Key(way.key);
      // A failed check leaves only this helper, not the test that called it.
      ASSERT_EQ(G.DungeonPos, cell);
      return;
    }
    FAIL() << "no way onto " << cell;
  }
  void StepOff(long cell) {
    const long w = G.DungeonMapWidth;
    for (long n : {cell - w, cell + w, cell - 1, cell + 1})
      if (Plain(n)) {
        // The hero is placed there without a key, so leaving the chest runs no step of its own.
        Stand(n, 1);
        return;
      }
  }
};

TEST(TreasureTable, EveryChestStandsOnItsMapAndNamesItsItem) {
  int chests = 0;
  for (const game::TreasureRow& t : game::TreasureTable()) {
    // Treasures of the towns have no dungeon cell; they carry -1 and are not counted as chests.
    if (t.place == TreasurePlace::Town) {
      EXPECT_EQ(t.cell, -1);
      continue;
    }
    ++chests;
    const game::DungeonRow& row = *game::DungeonMapRow(SlotOf(t.place));
    const std::string map =
        plat::files::ReadTaggedString(std::string(PARVELIN_GAME_DIR) + "/" + row.file);
    // The three well floors share dungeon number 2, so slot 4 becomes 2, while a slot such as 6 is
    // its own number.
    const int dungeon = SlotOf(t.place) >= 2 && SlotOf(t.place) <= 4 ? 2 : SlotOf(t.place);
    // Stops before the map is indexed out of range. A negative cell would turn into a huge
    // unsigned number and fail here too.
    ASSERT_LT(static_cast<size_t>(t.cell), map.size());
    EXPECT_EQ(map[static_cast<size_t>(t.cell)] - '0', game::ChestTile(dungeon)) << "treasure " << t.no;
    EXPECT_STRNE(game::ItemName(t.item), "") << "treasure " << t.no;
    // Chests of magma layer 7 are looked up under layer 6, so one place answers for both layers.
    EXPECT_EQ(game::TreasureAt(t.place == TreasurePlace::MagmaLayer7 ? TreasurePlace::MagmaLayer6 : t.place, t.cell),
              t.no);
  }
  // The other 4 of the 39 rows are the town treasures skipped above.
  EXPECT_EQ(chests, 35);
  EXPECT_EQ(game::TreasureTable().size(), 39u);
  EXPECT_EQ(game::TreasureAt(TreasurePlace::WellFloor1, 2129), -1) << "floor 2's chest, not floor 1's";
  EXPECT_EQ(game::TreasureAt(TreasurePlace::WellFloor2, 2129), 20);
}

TEST_F(Chests, TakingAChestGivesItsItemAndLeavesFloorForGood) {
  EnterAt(8044);
  // Set to 1 so that a step wrongly counted on the chest would show at once.
  G.EncounterSteps = 1;
  StepOnto(6394);
  EXPECT_EQ(G.DgEventId, 1);
  EXPECT_EQ(G.DgAnswerPending, kTrue);
  EXPECT_EQ(game::LastMessageText(), "足元に宝箱がある。#CHR#とりますか？#CHR##CHR#1:とる#CHR#2:とらない");
  EXPECT_EQ(G.EncounterSteps, 1) << "no encounter step onto a chest";
  Digit(3);
  EXPECT_EQ(G.DgAnswerPending, kTrue) << "3 changes nothing";
  Enter();
  EXPECT_EQ(G.DgEventStep, 1) << "Enter waits for the answer";
  // Read before the answer, so the check is on the gain of one and not on a fixed total.
  const uint8_t candies = G.ItemCount[game::Item::Candy];
  Digit(1);
  EXPECT_EQ(G.ItemCount[game::Item::Candy], candies + 1);
  EXPECT_EQ(G.TreasureTaken[1], kTrue);
  EXPECT_EQ(game::LastMessageText(), "Fenuは、[キャンディ]を手に入れた！！");
  EXPECT_EQ(Cell(6394), '2') << "the chest stays until Enter";
  Enter();
  EXPECT_EQ(Cell(6394), '0');
  EXPECT_EQ(G.DgMessageOpen, 0);
  EXPECT_EQ(G.DgEventStep, 0);
  // High enough that the one counted step, 30 to 29, does not use up the counter.
  G.EncounterSteps = 30;
  StepOff(6394);
  StepOnto(6394);
  EXPECT_EQ(G.DgMessageOpen, 0) << "floor asks nothing";
  EXPECT_EQ(G.EncounterSteps, 29) << "a plain step now";
  EnterAt(8044);
  EXPECT_EQ(CellOf(0, 6394), '0') << "written back on the next entry";
  // A chest of the same map that was not taken keeps its digit through the new entry.
  EXPECT_EQ(CellOf(0, 6146), '2');
}

TEST_F(Chests, LeavingAChestAsksAgainOnTheNextStep) {
  G.StoryFlags[game::StoryFlag::HolyVesselFound] = kTrue;
  EnterAt(13486);
  StepOnto(4133);
  Digit(2);
  EXPECT_EQ(G.DgMessageOpen, 0);
  EXPECT_EQ(G.DgAnswerPending, 0);
  EXPECT_EQ(Cell(4133), '2');
  EXPECT_EQ(G.TreasureTaken[24], 0);
  StepOff(4133);
  StepOnto(4133);
  EXPECT_EQ(G.DgAnswerPending, kTrue) << "asked again";
  Digit(1);
  Enter();
  // The digit left behind depends on the dungeon: '1' here, but '0' for the chest at 6394 above.
  EXPECT_EQ(Cell(4133), '1');
  EXPECT_EQ(G.ItemCount[game::Item::Chocolate], 1);
}

TEST_F(Chests, AMagmaChestLeavesLavaInTheOtherLayer) {
  EnterAt(25716);
  StepOnto(6540);
  // Searching backwards from position 0 can only match at the start, so this checks that the burn
  // cry comes before the prompt.
  EXPECT_EQ(game::LastMessageText().rfind("あちち・・・#CHR##CHR#足元に宝箱がある。", 0), 0u);
  Digit(1);
  EXPECT_EQ(G.ItemCount[game::Item::MagicFeather], 1);
  Enter();
  // One Enter changes both layers at the same cell: floor where the chest stood, lava in the
  // other.
  EXPECT_EQ(CellOf(6, 6540), '1');
  EXPECT_EQ(CellOf(7, 6540), '2');
  // A layer-7 chest taken after an entry: floor in 7, lava in 6.
  G.TreasureTaken[31] = kTrue;
  EnterAt(25716);
  EXPECT_EQ(CellOf(6, 6540), '1');
  EXPECT_EQ(CellOf(7, 6540), '2');
  EXPECT_EQ(CellOf(7, 6431), '1');
  EXPECT_EQ(CellOf(6, 6431), '2');
}

TEST_F(Chests, ALoadedSavesTakenTreasuresAreFloorOnEntry) {
  // The flags are set before any entry, as after loading a save, so only the entry itself can have
  // changed the maps.
  for (int no : {1, 2, 3, 17, 20, 23}) G.TreasureTaken[no] = kTrue;
  EnterAt(8044);
  EXPECT_EQ(CellOf(0, 6394), '0');
  EXPECT_EQ(CellOf(0, 7794), '0');
  EXPECT_EQ(CellOf(0, 7829), '0');
  EXPECT_EQ(CellOf(0, 6146), '2');
  EnterWell();
  EXPECT_EQ(CellOf(2, 1747), '1');
  // An untaken chest on the same well floor keeps its '3'.
  EXPECT_EQ(CellOf(2, 1672), '3');
  // The well's floors have their own chests.
  ASSERT_NO_FATAL_FAILURE(WellStairsDown());
  // Treasure 20 lies at 2129 on the second floor, which is slot 3.
  EXPECT_EQ(CellOf(3, 2129), '1');
}

}  // namespace
