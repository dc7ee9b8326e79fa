// The talk engine of the town window: pages turned by Enter, choices
// answered by 1 to 3 and withdrawn by any other key, the talks with special
// openings, and keys typed while a page is typed.
#include <gtest/gtest.h>

#include <string>

#include "town_fixture.h"

namespace {

using game::G;
using game::MatiF;
using game::Stat;
using game::Stats;
namespace StoryFlag = game::StoryFlag;
namespace Town = game::Town;

// Drives the town window by injected keys and reads each talk's progress from the shared state in
// G and from the last message text. A test enters a town by its world cell first, because the step
// helper looks up neighbours on the map of the town then loaded. A talk opens by stepping onto a
// cell, or by facing one and pressing Enter. From there Enter turns or closes pages and digits
// answer a pending choice. Hero stats are set low beforehand where a rest must show.
class TownTalks : public field_test::TownFolder {
 protected:
  bool Shows(const std::string& part) const { return Last().find(part) != std::string::npos; }
  // Current values are set below their maxima, so a full rest shows as HP 30 to 100 and MP 2 to
  // 40, while a refused one leaves "30".
  void Wounded() {
    Stats().SetText(Stat::HpM, "100");
    Stats().SetText(Stat::Hp, "30");
    Stats().SetText(Stat::MpM, "40");
    Stats().SetText(Stat::Mp, "2");
  }
};

TEST_F(TownTalks, TheWelcomeHouseIsAnnoyedFromTheThirdVisitOn) {
  Enter(4426);
  for (int visit = 1; visit <= 4; ++visit) {
    SCOPED_TRACE(visit);
    // The start cell is given, so no neighbour is searched: 1136 lies one row of 80 below 1056,
    // and the step is an Up key.
    StepOnto(1056, 1056 + 80);
    EXPECT_TRUE(Talking());
    EXPECT_EQ(G.TalkId, 1);
    // From the third visit the talk opens at step 100 and has a single page, so one Enter closes
    // it; the first two visits need two.
    if (visit >= 3) {
      EXPECT_EQ(G.TalkStep, 100);
      EXPECT_TRUE(Shows("君、何度も来るけど"));
      Enter();
    } else {
      EXPECT_EQ(G.TalkStep, 1);
      EXPECT_TRUE(Shows("ファーストタウン"));
      Enter();
      EXPECT_TRUE(Talking());
      EXPECT_EQ(G.TalkStep, 2);
      Enter();
    }
    EXPECT_FALSE(Talking());
    EXPECT_EQ(G.TalkStep, 0);
    // The arrows are blocked only while the talk is open.
    Key(plat::key::Down);
    // The hero stood on 1056, so reaching 1136 proves that the closed talk gave the arrows back.
    EXPECT_EQ(G.TownPos, 1056 + 80);
  }
}

TEST_F(TownTalks, TheInnRestsOnKeyOneOnlyAndEnterClosesTheOffer) {
  Enter(4426);
  Wounded();
  StepOnto(1083);
  EXPECT_TRUE(game::IsSet(G.ChoicePending));
  Enter();
  EXPECT_FALSE(Talking());
  EXPECT_EQ(G.ChoicePending, 0);
  EXPECT_EQ(Stats().Text(Stat::Hp), "30");

  StepOnto(1083);
  Char('3');  // no answer of its own: it only withdraws the choice
  // With the choice withdrawn by 3, this 1 must not rest; the page itself stays open until the
  // Enter below.
  Char('1');
  EXPECT_EQ(Stats().Text(Stat::Hp), "30");
  Enter();

  StepOnto(1083);
  // Read before the key, because the whole fade runs inside it. 32 frames have 31 gaps, about 517
  // ms at 60 a second, and the check allows 1 ms less.
  const double t0 = backend->NowMs();
  Char('1');
  // 32 boxes from white to black and back, each shown as a frame.
  EXPECT_GE(backend->NowMs() - t0, 31 * 1000.0 / 60.0 - 1);
  EXPECT_EQ(Stats().Text(Stat::Hp), "100");
  EXPECT_EQ(Stats().Text(Stat::Mp), "40");
  EXPECT_EQ(Last(), "FenuのHP、MPが全回復しました。");
  EXPECT_EQ(G.TalkStep, 1);
  Enter();
  EXPECT_FALSE(Talking());

  // Key 2 declines and closes at once, as at the palace rest area.
  Wounded();
  StepOnto(1083);
  Char('2');
  EXPECT_FALSE(Talking());
  EXPECT_EQ(Stats().Text(Stat::Hp), "30");
}

TEST_F(TownTalks, KeysPressedWhileAPageIsTypedAreDropped) {
  Enter(4426);
  Wounded();
  G.TownPos = 1083 + 80;
  // The step onto the inn, then keys 0.2 s later, while its offer is typed.
  const double now = backend->NowMs();
  backend->Inject(KeyDown(plat::key::Up));
  // Each key would leave a trace if it were kept: 1 would heal, Enter would close the offer and
  // Down would try to move the hero.
  for (int k : {int{'1'}, plat::key::Enter, plat::key::Down, int{'1'}}) backend->InjectAt(now + 200, KeyDown(k));
  plat::Pump();
  // The clock must have passed the keys' due time within the first pump, or they would not have
  // arrived during typing. The second pump then runs anything still queued.
  ASSERT_GT(backend->NowMs(), now + 200);
  plat::Pump();
  EXPECT_EQ(G.TownPos, 1083);
  EXPECT_TRUE(Talking());
  EXPECT_TRUE(game::IsSet(G.ChoicePending));
  EXPECT_EQ(Stats().Text(Stat::Hp), "30");
  EXPECT_EQ(G.TownMessageTyping, 0);
}

TEST_F(TownTalks, TheTownHallLecturesOnSavingAndRunsTheInformationCentre) {
  Enter(4426);
  StepOnto(1102);
  EXPECT_TRUE(Shows("３階（3キー）：森の情報"));
  Char('2');
  EXPECT_TRUE(Shows("＜セーブの方法について＞"));
  EXPECT_EQ(G.TalkStep, 1);
  Enter();
  EXPECT_FALSE(Talking());

  // The flag changes what key 3 offers, from news of the forest to news of this town, and is set
  // before the step that opens the talk.
  G.StoryFlags[StoryFlag::ForestBossBeaten] = game::kFlagSet;
  StepOnto(1102);
  EXPECT_TRUE(Shows("３階（3キー）：この町の情報"));
  Char('3');
  EXPECT_EQ(G.TalkId, 101);
  EXPECT_TRUE(Shows("＜情報センター＞"));
  std::string pages[3];
  // Three Enters show two news pages and the closing line. The talk is still open on that line, so
  // a fourth Enter is needed to end it.
  for (std::string& p : pages) {
    Enter();
    p = Last();
  }
  EXPECT_NE(pages[0].find("井戸"), std::string::npos);
  EXPECT_NE(pages[1].find("東へ18歩、南へ18歩"), std::string::npos);
  EXPECT_EQ(pages[2], "以上、イベント情報でした。");
  EXPECT_TRUE(Talking());
  Enter();
  EXPECT_FALSE(Talking());

  StepOnto(1102);
  Char('1');
  EXPECT_FALSE(Talking());
}

TEST_F(TownTalks, TheSignIsReadFromItsSidesAndBelowButNotFromAbove) {
  Enter(4426);
  struct Case {
    long cell;
    int facing;
    bool reads;
  };
  // The sign is at 710 on a map 80 wide: 709 faces it from the left, 711 from the right, 790 from
  // below and 630 from above. The last case stands below it but looks away.
  for (const Case& c : {Case{709, 3, true}, Case{711, 2, true}, Case{790, 4, true}, Case{630, 1, false},
                        Case{790, 1, false}}) {
    SCOPED_TRACE(c.cell);
    // Clears the text of the previous case, so the page checked below must have been shown by this
    // one.
    game::ResetLastMessageText();
    Stand(c.cell, c.facing);
    Enter();
    EXPECT_EQ(Talking(), c.reads);
    if (!c.reads) continue;
    EXPECT_EQ(G.TalkId, 11);
    EXPECT_EQ(Last(), "看板には、こう書いてある。");
    Enter();
    EXPECT_TRUE(Shows("南へ21歩"));
    EXPECT_TRUE(Shows("西へ57歩"));
    EXPECT_TRUE(Shows("#COLOR#"));
    Enter();
    EXPECT_FALSE(Talking());
  }
}

TEST_F(TownTalks, TheMemoChestGivesTheMemoOnce) {
  Enter(23645);
  StepOnto(3240);
  EXPECT_EQ(G.TalkId, 4);
  EXPECT_TRUE(Shows("宝箱#/COLOR#があるぞ"));
  Enter();
  EXPECT_TRUE(game::IsSet(G.ChoicePending));
  Char('1');
  EXPECT_EQ(G.ItemCount[game::Item::SecretMemo], 1);
  EXPECT_TRUE(game::IsSet(G.TreasureTaken[game::Treasure::DesertTownMemo]));
  EXPECT_EQ(Last(), "Fenuは、[ナゾのメモ]を手に入れた！！");
  EXPECT_EQ(G.TalkStep, 2);
  Enter();
  EXPECT_FALSE(Talking());
  // Emptying the count makes a second gift visible: the talk must go by the taken flag, not by
  // whether the hero still holds the memo.
  G.ItemCount[game::Item::SecretMemo] = 0;
  StepOnto(3240);
  EXPECT_EQ(G.TalkStep, 2);
  EXPECT_TRUE(Shows("秘密の魔法書"));
  Enter();
  EXPECT_FALSE(Talking());
  EXPECT_EQ(G.ItemCount[game::Item::SecretMemo], 0);
  // Enter with no talk open does nothing in the desert town.
  Enter();
  EXPECT_FALSE(Talking());
}

TEST_F(TownTalks, StepTalksTurnTheirPagesAndEnd) {
  struct Case {
    long world, cell;
    int talk, pages;
    const char* first;
  };
  // Each row gives the world cell of the town, the cell to step on, the talk number, its page
  // count and a part of the first page.
  const Case cases[] = {
      {4426, 1071, 3, 2, "東の砂浜に"},   {4426, 2911, 4, 2, "南東の森"}, {4426, 2923, 6, 1, "ヒミツの看板"},
      {4426, 3102, 10, 1, "井戸があるが、まだ関係ないようだ"}, {23645, 3220, 2, 1, "王様"},
      {23645, 1720, 10, 1, "誰もいないようだ。"}, {10558, 2896, 2, 4, "柵に囲まれた道"},
      {10558, 1904, 7, 2, "長老の子供"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    Enter(c.world);
    StepOnto(c.cell);
    EXPECT_EQ(G.TalkId, c.talk);
    EXPECT_TRUE(Shows(c.first));
    for (int p = 1; p < c.pages; ++p) {
      // A copy is needed, since Last() returns a reference and would otherwise be compared with
      // itself. With 4 pages the loop turns three times and the Enter after it closes the talk.
      const std::string before = Last();
      Enter();
      EXPECT_NE(Last(), before);
      EXPECT_TRUE(Talking());
    }
    Enter();
    EXPECT_FALSE(Talking());
  }
  // After the forest boss, the beach talk is one page with the pauses.
  G.StoryFlags[StoryFlag::ForestBossBeaten] = game::kFlagSet;
  Enter(4426);
  StepOnto(1071);
  // The talk opens directly at step 2, so a single Enter ends it.
  EXPECT_EQ(G.TalkStep, 2);
  EXPECT_TRUE(Shows("#WAIT#050"));
  Enter();
  EXPECT_FALSE(Talking());
}

TEST_F(TownTalks, PalacePeopleTalkWhenFacedAndTheRestAreaOffersItsChoice) {
  Enter(23645);
  StepOnto(474, 524);
  struct Case {
    long stand;
    int facing, talk;
    const char* part;
  };
  // The palace floor is 40 cells wide, so 776 facing down looks at 816; the others look at the
  // cell beside them, such as 825 facing left at 824.
  for (const Case& c : {Case{776, 1, 1, "砂漠の宮殿へようこそ"}, Case{825, 2, 2, "国王"}, Case{455, 3, 3, "悩み"},
                        Case{972, 2, 7, "無料休憩所"}}) {
    SCOPED_TRACE(c.talk);
    Stand(c.stand, c.facing);
    Enter();
    EXPECT_EQ(G.TalkId, c.talk);
    EXPECT_TRUE(Shows(c.part));
    if (c.talk == 7) {
      // Lowered only after the offer is open, which still works because the rest happens on key 1.
      // The Enter below then closes the result page.
      Wounded();
      EXPECT_TRUE(game::IsSet(G.ChoicePending));
      Char('1');
      EXPECT_EQ(Stats().Text(Stat::Hp), "100");
    }
    Enter();
    EXPECT_FALSE(Talking());
  }
  // Facing a floor tile opens nothing.
  Stand(776, 4);
  Enter();
  EXPECT_FALSE(Talking());
}

}  // namespace
