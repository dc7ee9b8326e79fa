// The town's special events: the slot machine's reels and prizes, the
// elder's visits, the secret spot, the crystal with its glow, and the king
// from the first audience to the end of the program.
#include <gtest/gtest.h>

#include <string>

#include "field/slot_machine.h"
#include "assets/pictures.h"
#include "platform/vb.h"
#include "town_fixture.h"

namespace {

using game::G;
using game::MatiF;
using game::Stat;
using game::Stats;
namespace Item = game::Item;
namespace StoryFlag = game::StoryFlag;
namespace Town = game::Town;

TEST(SlotMachine, ReelsFromTheRawRoll) {
  // r lands the raw roll Int(10.99999 r) on k.
  auto r = [](int k) { return (k + 0.5) / 10.99999; };
  // Of the eleven raw rolls, 0 to 4 give symbol 1, 5 to 7 symbol 2, 8 and 9 symbol 3, and only 10
  // gives symbol 4.
  const int symbols[11] = {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4};
  for (int k = 0; k <= 10; ++k) EXPECT_EQ(game::SlotSymbol(r(k)), symbols[k]) << k;
  EXPECT_EQ(game::SlotSymbol(0.0), 1);
  // 0.9999999 * 10.99999 is about 10.99999, cut to 10, so the highest roll stays within the table.
  EXPECT_EQ(game::SlotSymbol(0.9999999), 4);
}

TEST(SlotMachine, EveryRowOfThePrizeTable) {
  struct Case {
    int s1, s2, s3;
    bool given;
    int item, count;
    bool jackpot;
  };
  // A pair pays only on neighbouring reels, the first two or the last two, and only for symbols 3
  // and 4: 4-1-4 and 1-1-2 win nothing, marked by item -1. For 4-4-4 the flag for a jackpot
  // already given decides between the book and two Exp1500.
  const Case cases[] = {
      {1, 1, 1, false, Item::Chocolate, 1, false}, {2, 2, 2, false, Item::Lavender, 1, false},
      {3, 3, 3, true, Item::Exp1500, 1, false},    {4, 4, 4, false, Item::SecretBook2, 1, true},
      {4, 4, 4, true, Item::Exp1500, 2, false},    {4, 4, 1, false, Item::Exp200, 1, false},
      {1, 4, 4, false, Item::Exp200, 1, false},    {4, 4, 3, false, Item::Exp200, 1, false},
      {3, 3, 1, false, Item::Herb, 1, false},      {2, 3, 3, false, Item::Herb, 1, false},
      {3, 3, 4, false, Item::Herb, 1, false},      {4, 1, 4, false, -1, 0, false},
      {3, 1, 3, false, -1, 0, false},              {1, 2, 3, false, -1, 0, false},
      {1, 1, 2, false, -1, 0, false},              {2, 2, 1, false, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.s1) + std::to_string(c.s2) + std::to_string(c.s3));
    const game::SlotOutcome o = game::SlotResult(c.s1, c.s2, c.s3, c.given);
    EXPECT_EQ(o.item, c.item);
    EXPECT_EQ(o.count, c.count);
    EXPECT_EQ(o.jackpot, c.jackpot);
  }
  EXPECT_STREQ(game::SlotResult(4, 1, 4, false).line, "はずれ・・・");
  EXPECT_STREQ(game::SlotResult(4, 4, 4, true).line,
               "大当たり！！だけどもう品切れ！#CHR##WAIT#050代わりに[経験値アップ1500]を２つ手に入れた！");
}

class TownEvents : public field_test::TownFolder {
 protected:
  bool Shows(const std::string& part) const { return Last().find(part) != std::string::npos; }
  void Experience(const std::string& sc) {
    Stats().SetText(Stat::ScM, "100000");
    Stats().SetText(Stat::Sc, sc);
  }
};

TEST_F(TownEvents, TheSlotMachineStakesFiftyExperienceAndPaysItsReels) {
  Enter(10558);
  const long machine = 3344;
  // The reels are rolled at random, so no fixed prize can be expected. Each game reads the three
  // symbols from the page and asks SlotResult what they should pay.
  for (int game = 0; game < 6; ++game) {
    SCOPED_TRACE(game);
    // Exactly the stake, so the payment must leave "0".
    Experience("50");
    uint8_t before[21];
    for (int i = 0; i < 21; ++i) before[i] = G.ItemCount[i];
    // Read before the game, since a jackpot may set the flag, and the prize depends on its value
    // at the time of the roll.
    const bool jackpotGiven = game::IsSet(G.StoryFlags[StoryFlag::SlotJackpotGiven]);
    // The town map is 80 cells wide, so - 80 puts the hero right above the machine.
    Stand(machine - 80, 2);  // the facing is not tested: the machine lies below
    Enter();
    EXPECT_EQ(G.TalkId, 9);
    Enter();
    Enter();
    EXPECT_EQ(G.TalkStep, 3);
    EXPECT_TRUE(Shows("今の経験値：50"));
    Char('1');
    EXPECT_EQ(Stats().Text(Stat::Sc), "0");
    EXPECT_EQ(G.TalkStep, 3);
    // The reels shown are the ones paid.
    const std::string page = Last();
    const size_t at = page.find("#WAIT#200");
    ASSERT_NE(at, std::string::npos);
    // The marker is 9 bytes long, which puts the first symbol at + 9; the other two follow at
    // distances of 11 bytes.
    const int s1 = page[at + 9] - '0', s2 = page[at + 20] - '0', s3 = page[at + 31] - '0';
    const game::SlotOutcome o = game::SlotResult(s1, s2, s3, jackpotGiven);
    EXPECT_NE(page.find(o.line), std::string::npos);
    // Only the prize's count may have grown, and by the right amount. With nothing won, o.item is
    // -1 and matches no index, so all 21 counts must be as before.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(G.ItemCount[i], before[i] + (i == o.item ? o.count : 0)) << i;
    Enter();
    EXPECT_FALSE(Talking());
  }
  // Below the stake the machine refuses and takes nothing.
  Experience("49");
  Stand(machine - 80, 1);
  Enter();
  Enter();
  Enter();
  EXPECT_EQ(G.TalkStep, 100);
  EXPECT_TRUE(Shows("経験値が足りない"));
  EXPECT_EQ(Stats().Text(Stat::Sc), "49");
  Enter();
  EXPECT_FALSE(Talking());
}

TEST_F(TownEvents, TheElderOpensTheFencedRoadAtTheFiftiethVisit) {
  Enter(10558);
  // Stepping onto the cell opens the talk without a key press. The first visit runs from step 1,
  // later ones from 50, the 50th from 100 and those after it from 150.
  StepOnto(2304);
  EXPECT_EQ(G.TalkStep, 1);
  EXPECT_EQ(Last(), "長老#CHR#「ワシが長老ぢゃ。」");
  for (int p = 0; p < 3; ++p) Enter();
  EXPECT_EQ(Last(), "長老#CHR#「よろしく頼むぞ。」");
  Enter();
  EXPECT_FALSE(Talking());

  StepOnto(2304);
  EXPECT_EQ(G.TalkStep, 50);
  // rfind with position 0 matches only at the very start, so this checks how the page begins. The
  // number shown is that of the earlier visits: 1 on the second visit.
  EXPECT_EQ(Last().rfind("現在：1回目#CHR##CHR#長老#CHR#「", 0), 0u) << Last();
  Enter();
  EXPECT_EQ(Last(), "・・・（話し中）・・・");
  Enter();
  Enter();
  EXPECT_FALSE(Talking());

  // Jumps ahead to the 49th visit, whose page names the 48 before it. It must still leave the flag
  // unset; the next visit is the one that sets it.
  MatiF().ElderVisits = 48;
  StepOnto(2304);
  EXPECT_TRUE(Shows("現在：48回目"));
  Enter();
  Enter();
  Enter();
  EXPECT_FALSE(game::IsSet(G.StoryFlags[StoryFlag::ElderSatisfied]));
  StepOnto(2304);  // the 50th
  EXPECT_EQ(G.TalkStep, 100);
  EXPECT_TRUE(game::IsSet(G.StoryFlags[StoryFlag::ElderSatisfied]));
  EXPECT_EQ(G.TownMaps[Town::FarEastTown][2704], '0');
  Enter();
  EXPECT_FALSE(Talking());
  StepOnto(2304);
  EXPECT_EQ(G.TalkStep, 150);
  EXPECT_TRUE(Shows("もう一人でも大丈夫ぢゃ"));
  Enter();
  // A save from before the 50th visit, loaded later: the farewell, no flag.
  G.StoryFlags[StoryFlag::ElderSatisfied] = 0;
  StepOnto(2304);
  EXPECT_EQ(G.TalkStep, 150);
  EXPECT_FALSE(game::IsSet(G.StoryFlags[StoryFlag::ElderSatisfied]));
}

TEST_F(TownEvents, TheSecretSpotNeedsFifteenPressesAndTheMemo) {
  Enter(4426);
  Stand(2333, 1);
  // Both cases of the letter count. After these 14 presses the 'x' neither adds to the count nor
  // resets it, so a single further 'z' is the 15th.
  for (int i = 0; i < 14; ++i) Char(i % 2 ? 'z' : 'Z');
  EXPECT_FALSE(Talking());
  Char('x');  // other letters do not count
  EXPECT_FALSE(Talking());
  Char('z');
  EXPECT_TRUE(Talking());
  EXPECT_EQ(G.TalkId, 12);
  EXPECT_EQ(Last(), "・・・何もなかった。");
  // The count starts over once the spot has answered, whether or not something was found.
  EXPECT_EQ(MatiF().SecretSpotPresses, 0);
  Enter();
  EXPECT_FALSE(Talking());

  // Elsewhere the presses do not count.
  Stand(2334, 1);
  for (int i = 0; i < 20; ++i) Char('z');
  EXPECT_FALSE(Talking());

  G.TreasureTaken[game::Treasure::DesertTownMemo] = game::kFlagSet;
  Stand(2333, 1);
  for (int i = 0; i < 15; ++i) Char('z');
  EXPECT_EQ(Last(), "Fenuは、[秘密の魔法書]を手に入れた！！");
  EXPECT_EQ(G.ItemCount[Item::SecretBook], 1);
  EXPECT_TRUE(game::IsSet(G.TreasureTaken[game::Treasure::SecretSpot]));
  Enter();
  // With the item gone, a second gift would show in the count. 30 presses would be two full
  // rounds, but the treasure flag set above keeps the spot silent.
  G.ItemCount[Item::SecretBook] = 0;
  for (int i = 0; i < 30; ++i) Char('z');
  EXPECT_FALSE(Talking());
  EXPECT_EQ(G.ItemCount[Item::SecretBook], 0);
}

// Puts a crystal, code '6', on cell 297 and the hero on 296 beside it, looking right.
class Crystal : public field_test::TownFolder {
 protected:
  void SetUp() override {
    TownFolder::SetUp();
    ClimbToUpperFloor();
    G.TownMaps[Town::PalaceUpper][297] = '6';
    Stand(296, 3);
  }
};

TEST_F(Crystal, ThirtyPagesWithTheGlowThenTheHeroIsFreed) {
  Enter();
  EXPECT_EQ(G.TalkId, 4);
  EXPECT_EQ(Last(), "Fenu#CHR#「ん？#CHR#なんだこれは？？」");
  Enter();
  EXPECT_EQ(Last(), "ナゾの水晶:「何だこれは、ではないっ。」");
  // Page 3 arms the glow: 20 circles at least 0.01 s apart, then the steady
  // glow under every page, on the crystal's cell of the view.
  const plat::Image plain = MatiF().Main.surface.Screen();
  const double t0 = backend->NowMs();
  Enter();
  // The backend's clock is in milliseconds, so 20 circles of at least 0.01 s take 200 or more.
  EXPECT_GE(backend->NowMs() - t0, 200);
  EXPECT_TRUE(game::IsSet(G.EffectOn));
  EXPECT_EQ(G.EffectPending, 0);
  // Counted in view cells, column first. The hero is always at (5, 5), so the crystal to his right
  // is at (6, 5).
  EXPECT_EQ(G.EffectTargetCell[0], 6);  // one cell right of the hero
  EXPECT_EQ(G.EffectTargetCell[1], 5);
  const plat::Image& glow = MatiF().Main.surface.Screen();
  int brighter = 0, changed = 0;
  // Samples every fourth pixel of the lowest quarter, 2500 in all, away from the box at the top,
  // whose text differs between the two pictures.
  for (int y = 300; y < 400; y += 4)
    for (int x = 0; x < 400; x += 4) {
      const plat::Color a = plain.At(x, y), b = glow.At(x, y);
      changed += a != b;
      // An OR can only add bits: b | a equals b just when no bit of the plain picture was lost.
      // Every changed pixel has to pass this.
      brighter += (b | a) == b && a != b;  // the glow is merged (OR) in
    }
  EXPECT_GT(changed, 100);
  EXPECT_EQ(brighter, changed);
  int pages = 3;
  // The limit of 40 ends the loop if the talk stops advancing, so the page count fails instead of
  // the test hanging.
  while (G.TalkStep < 30 && pages < 40) {
    Enter();
    ++pages;
  }
  EXPECT_EQ(pages, 30);
  EXPECT_EQ(Last(),
            "クリスタ:「よし、ここから出してやろう。#CHR#聖なる道具が手に入ったら、私のところへ来なさい。#CHR#砂漠の南東のダンジョンで待っている。」");
  // The last page alone changes nothing; the Enter that closes it sets the flag, stops the glow
  // and leaves the town for the world map.
  EXPECT_FALSE(game::IsSet(G.StoryFlags[StoryFlag::CrystalFreed]));
  Enter();
  EXPECT_TRUE(game::IsSet(G.StoryFlags[StoryFlag::CrystalFreed]));
  EXPECT_EQ(G.EffectOn, 0);
  EXPECT_FALSE(Talking());
  EXPECT_FALSE(MatiF().Visible());
  EXPECT_TRUE(game::MainF().Visible());
  EXPECT_EQ(Piece(), "Map.mid");
}

class King : public field_test::TownFolder {
 protected:
  // Goes in from the world map, on to the palace's upper floor and before the king, then opens his
  // talk. A failed ASSERT here ends only the helper, not the test that called it.
  void Audience() {
    Enter(23645);
    StepOnto(474, 524);
    Stand(380, 4);
    Enter();
    ASSERT_EQ(G.TalkId, 5);
  }
  static void Set(int flag) { G.StoryFlags[flag] = game::kFlagSet; }
  bool Shows(const std::string& part) const { return Last().find(part) != std::string::npos; }
};

TEST_F(King, TheOpeningFollowsTheStoryFlags) {
  struct Case {
    bool quest, spirit, final_;
    int step;
    const char* line;
  };
  // The flags are tested in order. Without the accepted quest the first audience opens, whatever
  // the others say; then an unbeaten spirit brings the reminder, and FinalPhase decides between
  // the report at 101 and the last scene at 151.
  const Case cases[] = {
      {false, false, false, 1, "おお、よく来てくれた！"}, {false, true, true, 1, "おお、よく来てくれた！"},
      {true, false, true, 1, "さあ、行ってくれ！"},        {true, true, false, 101, "それで、精霊はどうした？"},
      {true, true, true, 151, "おお、探していたのだ。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The cases share one state, so each flag is written both ways; a flag left from the case
    // before would change the opening.
    G.StoryFlags[StoryFlag::KingQuestAccepted] = c.quest ? game::kFlagSet : 0;
    G.StoryFlags[StoryFlag::WaterSpiritBeaten] = c.spirit ? game::kFlagSet : 0;
    G.StoryFlags[StoryFlag::FinalPhase] = c.final_ ? game::kFlagSet : 0;
    audio.ClearLog();
    Audience();
    EXPECT_EQ(G.TalkStep, c.step);
    EXPECT_TRUE(Shows(c.line));
    EXPECT_EQ(Piece(), c.step == 151 ? "Boss2.mid" : "Palace.mid");
    if (c.quest && !c.spirit) {
      Enter();  // the reminder ends at once
      EXPECT_FALSE(Talking());
    }
    // The other openings leave their talk unfinished. It is ended by hand so that the next
    // audience can begin.
    G.Talking = 0;
    G.TalkStep = 0;
  }
}

TEST_F(King, TheFirstAudienceGivesTheKeyAndOpensTheDesertCave) {
  Audience();
  // Nine presses lead from step 1 to step 10 with the key not yet given; the tenth gives it. The
  // quest flag and the cave on the world map wait for the press that closes the talk.
  for (int page = 1; page <= 9; ++page) Enter();
  EXPECT_EQ(G.TalkStep, 10);
  EXPECT_EQ(G.ItemCount[Item::StoreroomKey], 0);
  Enter();
  EXPECT_EQ(Last(), "Fenuは、[宮殿の倉庫の鍵]を手に入れた！");
  EXPECT_EQ(G.ItemCount[Item::StoreroomKey], 1);
  EXPECT_FALSE(game::IsSet(G.StoryFlags[StoryFlag::KingQuestAccepted]));
  Enter();
  EXPECT_FALSE(Talking());
  EXPECT_TRUE(game::IsSet(G.StoryFlags[StoryFlag::KingQuestAccepted]));
  EXPECT_EQ(G.WorldMap[25047], '7');
  // Then the report, once the water spirit is beaten, arms the trap.
  Set(StoryFlag::WaterSpiritBeaten);
  Enter();
  EXPECT_EQ(G.TalkStep, 101);
  // The reward flag follows the same rule: four presses show the pages up to 105, and only the
  // closing one sets it.
  for (int page = 101; page <= 104; ++page) Enter();
  EXPECT_EQ(Last(), "Fenu:「???」");
  EXPECT_FALSE(game::IsSet(G.StoryFlags[StoryFlag::KingRewardGiven]));
  Enter();
  EXPECT_FALSE(Talking());
  EXPECT_TRUE(game::IsSet(G.StoryFlags[StoryFlag::KingRewardGiven]));
}

TEST_F(King, AfterTheFinalBattleTheEndingRunsOnBlackToTheEndOfTheProgram) {
  Set(StoryFlag::KingQuestAccepted);
  Set(StoryFlag::WaterSpiritBeaten);
  Set(StoryFlag::FinalPhase);
  Audience();
  // As the victory over the final boss leaves it: the talk open on page 157.
  G.TalkStep = 157;
  for (int page = 157; page <= 167; ++page) Enter();
  EXPECT_EQ(Last(), "Fenuは使命を果たしました。");
  const plat::Surface& view = MatiF().Main.surface;
  Enter();  // 168: the hero vanishes
  EXPECT_TRUE(game::IsSet(G.HeroHidden));
  EXPECT_EQ(G.EffectKind, 2);
  EXPECT_EQ(G.EffectPending, 0);
  EXPECT_EQ(Last(), "そして、消えていきました。");
  const plat::Image& strip = assets::Picture("MatiF.Hikei2");
  // The hero's cell shows the floor, under the box's tint.
  const plat::Color floor = strip.At(2 * 40 + 20, 20);
  // The box darkens what lies behind it by AND with 200 and then adds blue by OR with 150.
  EXPECT_EQ(view.Pixel(220, 220), (floor & plat::Rgb(200, 200, 200)) | plat::Rgb(0, 0, 150));
  Enter();
  EXPECT_EQ(Last(), "＜＜おしまい＞＞");
  Enter();  // 170: on black from now on
  EXPECT_TRUE(game::IsSet(G.CreditsMode));
  EXPECT_EQ(MatiF().Caption(), "＜制作者から＞");
  const int boxH = game::MessageBoxHeight(view);
  EXPECT_EQ(view.Pixel(200, boxH + 20), plat::Rgb(0, 0, 0));
  // Over black the same tint leaves pure RGB(0, 0, 150), read near the right edge and just above
  // the box's bottom.
  EXPECT_EQ(view.Pixel(399, boxH - 2), plat::Rgb(0, 0, 150));
  // The buffer behind the view has to be black too, not just the visible picture.
  EXPECT_EQ(MatiF().MainS.surface.Pixel(470, 470), plat::Rgb(0, 0, 0));
  std::string afterword;
  for (int page = 171; page <= 179; ++page) {
    Enter();
    afterword += Last();
    EXPECT_EQ(view.Pixel(200, boxH + 20), plat::Rgb(0, 0, 0)) << page;
  }
  EXPECT_NE(Last().find("Enter"), std::string::npos);
  EXPECT_TRUE(Talking());
  EXPECT_EQ(G.TalkStep, 180);
  // The program's end reaches the test as an exception. Catching it here lets the fixture's
  // tear-down run as usual.
  EXPECT_THROW(Enter(), plat::ProgramEnd);
}

}  // namespace
