// The town window: entering the towns from the world map, the step rules,
// the exits, the palace doors, floors and stairs, the upper floor's doors,
// chests and trap, the map patches and the music of each place.
#include <gtest/gtest.h>

#include "town_fixture.h"

namespace {

using game::G;
using game::MatiF;
namespace StoryFlag = game::StoryFlag;
namespace Town = game::Town;

class TownWindow : public field_test::TownFolder {};

TEST_F(TownWindow, EachTownOfTheWorldMapIsEnteredWithItsMapCellAndMusic) {
  struct Case {
    long world;
    int town;
    int pos, width, height;
    const char* caption;
  };
  const Case cases[] = {
      {4426, Town::FirstTown, 1928, 80, 50, "＜ファーストタウン＞"},
      {23645, Town::DesertTown, 3524, 50, 80, "＜砂漠の町＞"},
      {10558, Town::FarEastTown, 2083, 80, 50, "＜ファーイースタウン＞"},
  };
  for (const Case& c : cases) {
    G.EncounterSteps = 1;
    Enter(c.world);
    EXPECT_EQ(G.TownNo, c.town) << c.caption;
    EXPECT_EQ(G.TownPos, c.pos) << c.caption;
    EXPECT_EQ(G.TownMapWidth, c.width);
    EXPECT_EQ(G.TownMapHeight, c.height);
    EXPECT_EQ(G.TownMaps[c.town].size(), static_cast<size_t>(c.width * c.height));
    EXPECT_EQ(MatiF().Caption(), c.caption);
    EXPECT_TRUE(MatiF().Active()) << c.caption;
    EXPECT_FALSE(game::MainF().Visible());
    EXPECT_EQ(Piece(), "Town.mid");
    EXPECT_GE(G.EncounterSteps, 5);
    EXPECT_LE(G.EncounterSteps, 44);
    // Leaving by the first exit of the town's row.
    const long exit = *game::TownRowOf(c.town)->exits.begin();
    StepOnto(exit);
    EXPECT_FALSE(MatiF().Visible()) << c.caption;
    EXPECT_TRUE(game::MainF().Visible());
    EXPECT_EQ(G.WorldPos, c.world);
    EXPECT_EQ(Piece(), "Map.mid");
    plat::Pump();
  }
  // Any other world cell enters nothing.
  G.WorldPos = 4606;
  game::EnterTown();
  EXPECT_FALSE(MatiF().Visible());
}

TEST_F(TownWindow, TheWorldMapEntersATownByAStepOntoItsCell) {
  G.WorldPos = 4427;
  G.WorldMap[4426] = '6';
  G.EncounterSteps = 1;  // the entry rolls anew before the encounter step counts
  Key(plat::key::Left);
  plat::Pump();
  EXPECT_TRUE(MatiF().Active());
  EXPECT_EQ(G.TownPos, 1928);
  EXPECT_FALSE(game::BattleF().Visible());
  EXPECT_GE(G.EncounterSteps, 4);
  EXPECT_LE(G.EncounterSteps, 43);
}

TEST_F(TownWindow, EntryPatchesFollowTheStory) {
  G.ViaPassage = game::kFlagSet;
  Enter(23645);
  EXPECT_EQ(G.TownPos, 1292);
  EXPECT_EQ(G.ViaPassage, 0);
  EXPECT_EQ(G.TownMaps[Town::DesertTown][1292], '4');  // the passage stays shut
  G.StoryFlags[StoryFlag::WaterSpiritBeaten] = game::kFlagSet;
  Enter(23645);
  EXPECT_EQ(G.TownPos, 3524);
  EXPECT_EQ(G.TownMaps[Town::DesertTown][1292], '0');
  Enter(10558);
  EXPECT_EQ(G.TownMaps[Town::FarEastTown][2704], '3');
  G.StoryFlags[StoryFlag::ElderSatisfied] = game::kFlagSet;
  Enter(10558);
  EXPECT_EQ(G.TownMaps[Town::FarEastTown][2704], '0');
}

TEST_F(TownWindow, BlockingTilesOnlyTurnTheHero) {
  // The blocking codes of each map, and the First Town's tile 6 that blocks
  // only a step down onto it.
  struct Case {
    int town, code, facing;
    bool allowed;
  };
  const Case cases[] = {
      {0, 1, 3, false}, {0, 2, 3, false}, {0, 4, 3, false}, {0, 8, 3, false}, {0, 0, 3, true},  {0, 9, 1, true},
      {0, 6, 1, false}, {0, 6, 2, true},  {0, 6, 3, true},  {0, 6, 4, true},  {1, 6, 4, false}, {1, 2, 1, true},
      {2, 4, 1, false}, {2, 8, 1, true},  {3, 6, 3, false}, {3, 5, 3, true},  {4, 3, 1, false}, {4, 6, 4, false},
      {4, 0, 1, true},  {0, -1, 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::TownStepAllowed(c.town, c.code, c.facing), c.allowed) << c.town << " " << c.code << " " << c.facing;

  Enter(4426);
  std::string& map = G.TownMaps[Town::FirstTown];
  map[1928 + 80] = '6';
  map[1928 - 1] = '6';
  const std::string before = map;
  Key(plat::key::Down);
  EXPECT_EQ(G.TownPos, 1928);
  EXPECT_EQ(G.TownFacing, 1);
  Key(plat::key::Left);
  EXPECT_EQ(G.TownPos, 1927);
  EXPECT_EQ(G.TownFacing, 2);
  // A wall: the hero only turns, nothing of the cell acts.
  Stand(711, 2);
  Key(plat::key::Left);
  EXPECT_EQ(G.TownPos, 711);
  EXPECT_FALSE(Talking());
}

TEST_F(TownWindow, ThePalaceDoorsAreRefusedBetweenTheCrystalAndTheFinalPhase) {
  struct Case {
    bool crystal, final_;
    long door;
    long arrival;  // -1: refused
  };
  const Case cases[] = {
      {false, false, 469, 1290}, {false, false, 474, 1300}, {false, false, 480, 1309},
      {true, false, 471, -1},    {true, true, 478, 1309},   {false, true, 473, 1300},
  };
  for (const Case& c : cases) {
    G.StoryFlags[StoryFlag::CrystalFreed] = c.crystal ? game::kFlagSet : 0;
    G.StoryFlags[StoryFlag::FinalPhase] = c.final_ ? game::kFlagSet : 0;
    Enter(23645);
    StepOnto(c.door, c.door + 50);
    if (c.arrival < 0) {
      EXPECT_EQ(G.TownNo, Town::DesertTown);
      EXPECT_EQ(G.TownPos, c.door + 50);
      EXPECT_TRUE(Talking());
      EXPECT_EQ(G.TalkId, 1);
      EXPECT_EQ(G.TalkStep, 1);
      EXPECT_NE(Last().find("入ったらまた捕まってしまう"), std::string::npos);
      Enter();
      EXPECT_FALSE(Talking());
      EXPECT_EQ(G.TalkStep, 0);
      continue;
    }
    EXPECT_EQ(G.TownNo, Town::PalaceGround) << c.door;
    EXPECT_EQ(G.TownPos, c.arrival) << c.door;
    EXPECT_EQ(MatiF().Caption(), "＜砂漠の町・宮殿１階＞");
    EXPECT_EQ(Piece(), "Palace.mid");
    const std::string& floor = G.TownMaps[Town::PalaceGround];
    // In the final phase only the king still stands there.
    for (long person : {971, 989, 816, 824, 456, 464, 287, 312}) EXPECT_EQ(floor[person], c.final_ ? '1' : '4');
    EXPECT_EQ(floor[340], '4');
  }
}

TEST_F(TownWindow, ThePalaceFloorsLinkByTheirExitsAndStairs) {
  // The exits lead back to the desert town by the door group.
  for (const auto& [exit, back] : {std::pair<long, long>{1330, 519}, {1340, 524}, {1349, 530}}) {
    SCOPED_TRACE(exit);
    Enter(23645);
    StepOnto(474, 524);
    StepOnto(exit, exit - 40);
    EXPECT_EQ(G.TownNo, Town::DesertTown);
    EXPECT_EQ(G.TownPos, back);
    EXPECT_EQ(G.TownMapWidth, 50);
    EXPECT_EQ(MatiF().Caption(), "＜砂漠の町＞");
    EXPECT_EQ(Piece(), "Town.mid");
  }
  StepOnto(474, 524);
  G.TreasureTaken[game::Treasure::PalaceChestSword] = game::kFlagSet;
  StepOnto(564);  // the stairs up
  EXPECT_EQ(G.TownNo, Town::PalaceUpper);
  EXPECT_EQ(G.TownPos, 564);
  EXPECT_EQ(MatiF().Caption(), "＜砂漠の町・宮殿２階＞");
  EXPECT_EQ(Piece(), "Palace.mid");
  EXPECT_EQ(G.TownMaps[Town::PalaceUpper][1290], '1');
  EXPECT_EQ(G.TownMaps[Town::PalaceUpper][299], '3');
  // Down again: the ground floor as it was held.
  G.TownMaps[Town::PalaceGround][100] = '7';
  StepOnto(595);
  EXPECT_EQ(G.TownNo, Town::PalaceGround);
  EXPECT_EQ(G.TownPos, 595);
  EXPECT_EQ(G.TownMaps[Town::PalaceGround][100], '7');
}

class UpperFloor : public field_test::TownFolder {
 protected:
  void SetUp() override {
    TownFolder::SetUp();
    ClimbToUpperFloor();
  }
};

TEST_F(UpperFloor, TheStoreroomKeyOpensTheLockedDoorsOnceTheQuestIsAccepted) {
  Stand(928, 4);
  Key(plat::key::Down);  // without the quest the door only stops the hero
  EXPECT_EQ(G.TownPos, 928);
  EXPECT_FALSE(Talking());
  G.StoryFlags[StoryFlag::KingQuestAccepted] = game::kFlagSet;
  Key(plat::key::Down);
  EXPECT_TRUE(Talking());
  EXPECT_EQ(G.TalkId, 1);
  EXPECT_EQ(Last(), "Fenuは、[宮殿の倉庫の鍵]を使った。");
  Enter();
  EXPECT_FALSE(Talking());
  EXPECT_EQ(G.TownMaps[Town::PalaceUpper][968], '1');
  Key(plat::key::Down);
  EXPECT_EQ(G.TownPos, 968);

  Stand(1096, 1);
  Key(plat::key::Up);
  EXPECT_EQ(G.TalkId, 2);
  Enter();
  EXPECT_EQ(G.TownMaps[Town::PalaceUpper][1056], '1');
}

TEST_F(UpperFloor, TheStoreroomTrapShutsTheDoorAndPlacesTheCrystal) {
  G.StoryFlags[StoryFlag::KingQuestAccepted] = game::kFlagSet;
  G.StoryFlags[StoryFlag::KingRewardGiven] = game::kFlagSet;
  std::string& map = G.TownMaps[Town::PalaceUpper];
  map[1056] = '1';
  StepOnto(1016, 1056);
  EXPECT_EQ(map[1056], '4');
  EXPECT_EQ(map[297], '6');
  EXPECT_EQ(G.TalkId, 3);
  EXPECT_EQ(Last(), "Fenu:「あれっ？」");
  EXPECT_EQ(Piece(), "Other1.mid");
  Enter();
  EXPECT_FALSE(Talking());
  // Facing up again repeats it, its music started anew.
  audio.ClearLog();
  Key(plat::key::Space);
  EXPECT_EQ(Last(), "Fenu:「あれっ？」");
  EXPECT_FALSE(audio.Log().empty());
  Enter();
  // Back down: the door is shut.
  Key(plat::key::Down);
  EXPECT_EQ(G.TownPos, 1016);
  EXPECT_EQ(Last(), "Fenu:「開かない！#CHR#・・・くそぅ、だまされた！」");
}

TEST_F(UpperFloor, TheChestsGiveTheirTreasureOnce) {
  auto& items = G.ItemCount;
  items[game::Item::Herb] = 252;
  StepOnto(299);
  EXPECT_EQ(G.TalkId, 3);
  EXPECT_TRUE(game::IsSet(G.ChoicePending));
  EXPECT_EQ(Last(), "足元に宝箱がある。#CHR#とりますか？#CHR##CHR#1:とる#CHR#2:とらない");
  Char('1');
  EXPECT_EQ(items[game::Item::Exp200], 1);
  EXPECT_EQ(items[game::Item::Herb], 255);  // a count stops at 255
  EXPECT_TRUE(game::IsSet(G.TreasureTaken[game::Treasure::PalaceChestExp]));
  EXPECT_EQ(G.TownMaps[Town::PalaceUpper][299], '1');
  Enter();
  EXPECT_FALSE(Talking());
  // The other chest, declined first, then taken.
  StepOnto(1290);
  Char('2');
  EXPECT_FALSE(Talking());
  EXPECT_EQ(items[game::Item::BlueSword], 0);
  Key(plat::key::Shift);  // any key on the chest asks again (one without a character
                         // of its own, which would withdraw the choice at once)
  EXPECT_TRUE(Talking());
  Char('1');
  EXPECT_EQ(items[game::Item::BlueSword], 1);
  EXPECT_EQ(Last(), "Fenuは、[青い剣]を手に入れた！！");
}

TEST_F(TownWindow, AClickOnTheViewSetsTheFinalPhase) {
  Enter(4426);
  plat::Form& w = MatiF();
  backend->Inject(Mouse(plat::InputKind::MouseDown, w.ClientLeft() + 100, w.ClientTop() + 100));
  backend->Inject(Mouse(plat::InputKind::MouseUp, w.ClientLeft() + 100, w.ClientTop() + 100));
  plat::Pump();
  EXPECT_TRUE(game::IsSet(G.StoryFlags[StoryFlag::FinalPhase]));
  EXPECT_FALSE(Talking());
}

}  // namespace
