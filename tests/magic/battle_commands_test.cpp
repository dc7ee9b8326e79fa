// The battle window's letter keys and the field's mouse while a spell waits
// for its target.
#include <gtest/gtest.h>

#include <vector>

#include "spell_fixture.h"
#include "state/scenes.h"

namespace game::testing {
namespace {

class BattleCommands : public SpellTest {
 protected:
  void SetUp() override {
    SpellTest::SetUp();
    ResetScenes();
    RegisterTool(Tool::Items, [this](Scene s) { opened.push_back({Tool::Items, s}); });
    RegisterTool(Tool::Magic, [this](Scene s) { opened.push_back({Tool::Magic, s}); });
    BattleResume();
  }
  void TearDown() override {
    ResetScenes();
    SpellTest::TearDown();
  }
  // Pixels of the shown field in the box (x1, y1) to (x2, y2) of colour c.
  static int Count(int x1, int y1, int x2, int y2, plat::Color c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += BattleF().Main.surface.Pixel(x, y) == c;
    return n;
  }
  struct Open {
    Tool tool;
    Scene opener;
  };
  std::vector<Open> opened;
};

TEST_F(BattleCommands, LockedKeysDoNothing) {
  Stock(0, Spell::Fire1);
  Stats().ISt[0].Set("キャンディ", "0");
  BattlePause();
  const long mp = Value(Stat::Mp);
  for (int ch : {int{'a'}, int{'S'}, int{'d'}, int{'q'}, int{'W'}, int{'e'}, int{'R'}, 13}) {
    BattleKeyPress(ch);
    EXPECT_TRUE(opened.empty()) << static_cast<char>(ch);
    EXPECT_EQ(G.MagicPending, 0) << static_cast<char>(ch);
    EXPECT_EQ(G.ShotDir[0], 0) << static_cast<char>(ch);
  }
  EXPECT_EQ(Value(Stat::Mp), mp);
  EXPECT_TRUE(BattleF().Visible());
  EXPECT_EQ(G.InfoMessage, "");
}

TEST_F(BattleCommands, AAndSOpenTheirWindowsOverThePausedBattle) {
  BattleKeyPress('A');
  EXPECT_EQ(G.InputLocked, kTrue);
  EXPECT_EQ(G.EnemyAiOn, 0);
  BattleKeyPress('s');  // locked now: nothing
  BattleResume();
  BattleKeyPress('s');
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].tool, Tool::Items);
  EXPECT_EQ(opened[1].tool, Tool::Magic);
  EXPECT_EQ(opened[1].opener, Scene::Battle);
  EXPECT_EQ(G.HeroShotsOn, 0);
}

TEST_F(BattleCommands, OtherKeysAndEmptySlotsDoNothing) {
  for (int ch : {'x', 'Z', '1', ' ', 'e', 'q', 'N'}) BattleKeyPress(ch);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(G.MagicPending, 0);
  EXPECT_EQ(G.InputLocked, 0);
  EXPECT_EQ(G.InfoMessage, "");
}

TEST_F(BattleCommands, TooLittleMagicForAStockedSpell) {
  Stats().SetValue(Stat::Mp, 3);
  Stock(1, Spell::Fire1);
  BattleKeyPress('r');
  EXPECT_EQ(G.InfoMessage, "MPが足りない！！");
  EXPECT_EQ(G.MagicPending, 0);
  EXPECT_EQ(G.InputLocked, 0);
  EXPECT_EQ(Value(Stat::Mp), 3);
}

TEST_F(BattleCommands, FireOneAimedRightThenGivenUp) {
  Stock(0, Spell::Fire1);
  BattleKeyPress('E');
  EXPECT_EQ(G.MagicPending, kTrue);
  EXPECT_EQ(G.MagicNeedsConfirm, kTrue);
  EXPECT_EQ(G.PendingMagicId, Spell::Fire1);
  EXPECT_EQ(G.InputLocked, kTrue);
  EXPECT_EQ(G.EnemyAiOn, 0);
  EXPECT_EQ(G.InfoMessage, "範囲をマウスで指定してください。やめる・・・[N]キー");
  // The pointer right of the hero, in his row: the band to the right edge is
  // hatched in red and the hero turns right.
  BattleMainMouseMove(350, 220);
  EXPECT_EQ(G.HeroFacing, 3);
  const plat::Color red = plat::Rgb(255, 0, 0);
  EXPECT_GT(Count(240, 205, 410, 243, red), 200) << "no hatch right of the hero";
  EXPECT_EQ(Count(0, 190, 180, 260, red), 0) << "hatch left of the hero";
  // Below the hero, in his column: the band down to the bottom, facing down.
  BattleMainMouseMove(200, 400);
  EXPECT_EQ(G.HeroFacing, 1);
  EXPECT_GT(Count(190, 260, 226, 400, red), 100);
  EXPECT_EQ(Count(240, 205, 410, 243, red), 0);
  // N gives it up entirely; no MP was taken.
  const long mp = Value(Stat::Mp);
  BattleKeyPress('n');
  EXPECT_EQ(G.MagicPending, 0);
  EXPECT_TRUE(Resumed());
  EXPECT_EQ(G.InfoMessage, "");
  EXPECT_EQ(Value(Stat::Mp), mp);
  // The mouse does nothing any more.
  BattleMainMouseMove(350, 220);
  EXPECT_EQ(G.HeroFacing, 1);
}

TEST_F(BattleCommands, AConfirmedSpellHatchesTheWholeField) {
  Stock(0, Spell::Thunder1);
  BattleKeyPress('e');
  EXPECT_EQ(G.InfoMessage, "発動しても良いですか？\n良いならば、画面をクリックしてください。\nやめる・・・[N]キー");
  // The box drawn at once waits in the back buffer.
  EXPECT_EQ(BattleF().Hikei.surface.Target().At(0, 300), plat::Rgb(255, 128, 0));
  BattleMainMouseMove(10, 10);
  EXPECT_EQ(Count(0, 300, 0, 300, plat::Rgb(255, 128, 0)), 1);      // the outline
  EXPECT_GT(Count(20, 200, 400, 400, plat::Rgb(255, 200, 0)), 500);  // the hatch
  EXPECT_EQ(G.MagicPending, kTrue);
}

TEST_F(BattleCommands, IceOneClickedBeforeAnyMoveAimsAtTheLastPoint) {
  Target(0, 20, 20);     // near (0, 0), the point before any aiming
  Target(1, 300, 300);
  Cast(Spell::Ice1);
  EXPECT_EQ(Lost(0), 61);
  EXPECT_EQ(Lost(1), 0);
  // Aimed once at (300, 300), the next cast without a move goes there again.
  Cast(Spell::Ice1, 300, 300);
  Cast(Spell::Ice1);
  EXPECT_EQ(Lost(1), 122);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(BattleCommands, QUsesTheLastCandyAndEmptiesBothSlots) {
  Stats().SetValue(Stat::Hp, 470);
  G.ItemCount[Item::Candy] = 1;
  Stats().ISt[0].Set("キャンディ", "0");
  Stats().ISt[1].Set("キャンディ", "0");
  BattleKeyPress('q');
  EXPECT_EQ(Value(Stat::Hp), 500);  // cut at the maximum
  EXPECT_EQ(G.PopupActive[0], kTrue);
  EXPECT_EQ(G.PopupValue[0], 50);
  EXPECT_EQ(G.PopupKind[0], 1);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[キャンディ]を使った！！\nHPが50ポイント回復した！！");
  EXPECT_EQ(G.ItemCount[Item::Candy], 0);
  EXPECT_TRUE(Stats().ISt[0].Empty());
  EXPECT_TRUE(Stats().ISt[1].Empty());
  EXPECT_EQ(G.InputLocked, 0);  // the battle is not paused
}

TEST_F(BattleCommands, WWithLavenderAndQWithAnExperienceItem) {
  Stats().SetValue(Stat::Mp, 100);
  G.ItemCount[Item::Lavender] = 2;
  G.ItemCount[Item::Exp200] = 1;
  Stats().ISt[0].Set("経験値アップ200", "2");
  Stats().ISt[1].Set("ラベンダー", "12");
  BattleKeyPress('W');
  EXPECT_EQ(Value(Stat::Mp), 250);
  EXPECT_EQ(G.PopupValue[0], 150);
  EXPECT_FALSE(Stats().ISt[1].Empty());  // one left
  const double start = NowMs();
  BattleKeyPress('Q');
  EXPECT_GE(NowMs() - start, 500);  // the battle stood still first
  EXPECT_EQ(Value(Stat::Sc), 200);  // after the stand-still
  EXPECT_TRUE(Stats().ISt[0].Empty());
}

TEST_F(BattleCommands, EWithHealOneKeepsTheBattleRunning) {
  Stats().SetValue(Stat::Hp, 100);
  const long mp = Value(Stat::Mp);
  Stock(0, Spell::Heal1);
  BattleKeyPress('e');
  EXPECT_EQ(Value(Stat::Mp), mp - 5);
  EXPECT_EQ(Value(Stat::Hp), 150);  // 50 + Int(1 × r) at level 1
  EXPECT_EQ(G.PopupValue[0], 50);
  EXPECT_EQ(G.MagicPending, 0);
  EXPECT_TRUE(Resumed());
  EXPECT_FALSE(Stats().MSt[0].Empty());
}

}  // namespace
}  // namespace game::testing

#include "magic/maho_f.h"

namespace game::testing {
namespace {

TEST_F(BattleCommands, NOnASpellAimedFromTheMagicWindowBringsTheWindowBack) {
  G.MagicLearned[Spell::Fire1] = kTrue;
  G.MagicLearned[Spell::Ice1] = kTrue;
  OpenMagicWindow(Scene::Battle);
  ASSERT_TRUE(MahoF().Visible());
  MahoF().MList.SetListIndex(0);
  MahoF().MListDblClick();  // Fire 1: pending, the window hidden with its list
  ASSERT_EQ(G.MagicPending, kTrue);
  EXPECT_FALSE(MahoF().Visible());
  const long mp = Value(Stat::Mp);
  BattleKeyPress('N');
  EXPECT_EQ(G.MagicPending, 0);
  EXPECT_TRUE(MahoF().Visible());
  EXPECT_EQ(MahoF().MList.ListCount(), 2);
  EXPECT_EQ(G.InputLocked, kTrue);  // the battle stays paused
  EXPECT_EQ(G.EnemyAiOn, 0);
  EXPECT_EQ(Value(Stat::Mp), mp);
}

}  // namespace
}  // namespace game::testing
