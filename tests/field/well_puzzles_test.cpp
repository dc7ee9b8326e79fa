// The well's puzzles: floor 2's sixteen trap floors in their order with the
// voices and the sealed door, floor 3's warp groups with the switch.
#include "field/well_puzzles.h"

#include <gtest/gtest.h>

#include <vector>

#include "dungeon_fixture.h"
#include "field/dungeon_table.h"

namespace {

using game::G;
using game::kTrue;
using game::WellVoice;

// A cell is row * 60 + column, listed in stepping order. Each side is a diamond walked
// counterclockwise from its outermost point: 629 is row 10, column 29, then come 747 (12, 27), 869
// (14, 29) and 751 (12, 31).
constexpr long kNorth[] = {629, 747, 869, 751};
constexpr long kWest[] = {1810, 1932, 1814, 1692};
constexpr long kSouth[] = {2969, 2851, 2729, 2847};
constexpr long kEast[] = {1848, 1726, 1844, 1966};

// Drops the None entries and keeps the order of the rest, so a silent step compares as empty and
// two voices show which comes first.
std::vector<WellVoice> Voices(const game::TrapStep& s) {
  std::vector<WellVoice> v;
  for (WellVoice w : s.voices)
    if (w != WellVoice::None) v.push_back(w);
  return v;
}

TEST(WellFloor2, EachSideInOrderThenTheDoor) {
  int16_t flags[19] = {};
  for (const long* side : {kNorth, kWest, kSouth}) {
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Voices(game::StepOnWellFloor2(flags, side[k])).empty());
    EXPECT_EQ(Voices(game::StepOnWellFloor2(flags, side[3])).size(), 1u);
  }
  // The sides may be interleaved: east's base, a north floor again, east on.
  game::StepOnWellFloor2(flags, kEast[0]);
  EXPECT_TRUE(Voices(game::StepOnWellFloor2(flags, kNorth[2])).empty()) << "a trick floor after its predecessor";
  game::StepOnWellFloor2(flags, kEast[1]);
  game::StepOnWellFloor2(flags, kEast[2]);
  // Fifteen of the sixteen floors are done here, and the door flag must still wait.
  EXPECT_EQ(flags[17], 0);
  EXPECT_EQ(Voices(game::StepOnWellFloor2(flags, kEast[3])),
            (std::vector<WellVoice>{WellVoice::East, WellVoice::DoorOpens}));
  EXPECT_EQ(flags[17], kTrue);
  // Every later trap floor says the door's words again.
  EXPECT_EQ(Voices(game::StepOnWellFloor2(flags, kSouth[0])), std::vector<WellVoice>{WellVoice::DoorOpens});
}

TEST(WellFloor2, AWrongTrickFloorStartsEverySideAgain) {
  int16_t flags[19] = {};
  for (long c : kWest) game::StepOnWellFloor2(flags, c);
  game::StepOnWellFloor2(flags, kNorth[0]);
  // kNorth[1] was skipped. West was already complete, so the loop below shows that a wrong step
  // clears finished sides too, not just the side it happened on.
  const game::TrapStep wrong = game::StepOnWellFloor2(flags, kNorth[2]);
  EXPECT_TRUE(wrong.trapFloor);
  EXPECT_EQ(Voices(wrong), std::vector<WellVoice>{WellVoice::Wrong});
  for (int f = 1; f <= 16; ++f) EXPECT_EQ(flags[f], 0) << f;
  // Once open the door stays open after a wrong step.
  flags[17] = kTrue;
  // All sixteen floor flags are clear, so south's last floor lacks its predecessor and counts as
  // wrong.
  game::StepOnWellFloor2(flags, kSouth[3]);
  EXPECT_EQ(flags[17], kTrue);
  EXPECT_FALSE(game::StepOnWellFloor2(flags, 630).trapFloor);
}

TEST(WellFloor3, WarpsLandOnTheirTargetsByTheSwitch) {
  struct Case {
    long from;
    int16_t before;
    long to;
    int16_t after;
  };
  // The first five rows clear the switch, the next eight set it, and from 807 on it is left as it
  // was. There it can choose the target: 807 leads to 886 when clear and to 1109 when set. 1500 is
  // no warp and gives back its own cell.
  const Case cases[] = {
      {1698, kTrue, 2537, 0},  {1721, 0, 2621, 0},    {2547, kTrue, 2621, 0}, {1938, 0, 1098, 0},
      {1961, kTrue, 1121, 0},  {447, 0, 1121, kTrue}, {1972, 0, 1121, kTrue}, {451, 0, 1098, kTrue},
      {1927, 0, 1098, kTrue},  {1687, 0, 2537, kTrue}, {3151, 0, 2537, kTrue}, {1732, 0, 2621, kTrue},
      {3147, 0, 2621, kTrue},  {807, 0, 886, 0},      {807, kTrue, 1109, kTrue}, {1966, 0, 886, 0},
      {811, 0, 853, 0},        {1933, kTrue, 1109, kTrue}, {1693, 0, 2773, 0}, {2851, kTrue, 2361, kTrue},
      {1726, 0, 2805, 0},      {2847, kTrue, 2377, kTrue}, {1500, kTrue, 1500, kTrue},
  };
  for (const Case& c : cases) {
    int16_t sw = c.before;
    EXPECT_EQ(game::WarpOnWellFloor3(c.from, sw), c.to) << c.from;
    EXPECT_EQ(sw, c.after) << c.from;
  }
}

class WellFloors : public field_test::DungeonTest {
 protected:
  // Steps onto a trap floor from the cell above it, or else from below.
  void StepOn(long cell) {
    // One row is 60 cells. The cell below is taken without a check, so a trap floor whose upper
    // neighbour is blocked or '7' needs a cell below it that the hero can step from.
    const bool fromAbove = game::DungeonWalkable(2, Cell(cell - 60) - '0') && Cell(cell - 60) != '7';
    Stand(fromAbove ? cell - 60 : cell + 60, 1);
    Key(fromAbove ? plat::key::Down : plat::key::Up);
  }
};

TEST_F(WellFloors, TheSixteenFloorsOpenTheSealedDoorAndTheVoicesSpeak) {
  EnterWellFloor(2);
  ASSERT_NE(Cell(2369), '1');
  for (const long* side : {kNorth, kWest, kSouth, kEast})
    for (int k = 0; k < 4; ++k) {
      StepOn(side[k]);
      ASSERT_EQ(G.DungeonPos, side[k]);
      // East's fourth floor also opens the door, so its message is left open and checked after the
      // loop.
      if (k == 3 && side != kEast) {
        EXPECT_EQ(G.DgEventId, 4);
        EXPECT_EQ(G.DgMessageOpen, kTrue);
        Enter();
        EXPECT_EQ(G.DgMessageOpen, 0) << "Enter closes the voice";
      }
    }
  EXPECT_EQ(game::LastMessageText(), "ナゾの声#CHR#「よし、封印の扉を開いてやろう・・・。」");
  EXPECT_EQ(Cell(2369), '1');
  EXPECT_EQ(G.WellFlags[17], kTrue);
  EXPECT_EQ(game::TrapFloorBeeps() > 0, true);
  Enter();
  // Back on floor 2 later the door is written back open.
  EnterWellFloor(2);
  EXPECT_EQ(Cell(2369), '1');
}

TEST_F(WellFloors, FloorThreesWarpsAndItsSwitchStartingClearOnEveryEntry) {
  EnterWellFloor(3);
  EXPECT_EQ(G.WellFlags[18], 0);
  StepOn(807);
  EXPECT_EQ(G.DungeonPos, 886) << "before any group-2 floor";
  // StepOn places the hero beside the floor first, so it does not matter where the last warp
  // landed.
  StepOn(447);
  EXPECT_EQ(G.DungeonPos, 1121);
  EXPECT_EQ(G.WellFlags[18], kTrue);
  StepOn(807);
  EXPECT_EQ(G.DungeonPos, 1109);
  EnterWellFloor(3);
  EXPECT_EQ(G.WellFlags[18], 0) << "every entry of floor 3 clears the switch";
}

}  // namespace
