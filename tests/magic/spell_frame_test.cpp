// The shared frame of the spell animations: each frame is presented in a
// picture of its own and the waits last their length, so a cast lasts its
// frames' pictures plus its waits; nothing moves while it runs; the end
// resumes the battle; a victory inside the damage pass ends the battle.
#include <gtest/gtest.h>

#include <cmath>

#include "magic/spell_frame.h"
#include "platform/headless/headless.h"
#include "spell_fixture.h"

namespace game::testing {
namespace {

class SpellFrame : public SpellTest {};

TEST_F(SpellFrame, EachCastLastsItsFramesAndItsWaits) {
  struct Case {
    int spell;
    int frames;     // the pictures its phases draw (each shown for at least one picture slot)
    double waits;   // the waits of a second or more (shorter ones lie inside a picture slot)
  };
  // Every random number 0.5: Ice 3 rains 185 icicles in 40 frames.
  const Case cases[] = {
      {Spell::Fire1, 15 + 29 + 1, 1.5},   {Spell::Fire2, 59 + 1, 0.5},        {Spell::Fire3, 154 + 80 + 1, 0.5},
      {Spell::Ice1, 40 + 60 + 1, 1.0},    {Spell::Ice2, 21 + 21 + 11 + 21 + 1, 1.0},
      {Spell::Ice3, 30 + 40 + 1, 1.0},    {Spell::Sonic, 31 + 3 + 1, 2.0},    {Spell::Thunder1, 8 + 1, 2.7},
      {Spell::Thunder2, 18 + 1, 13.5},    {Spell::Thunder3, 31 + 31 + 35 + 1, 0.5},
      {Spell::Ultimate, 73 + 70 + 18 + 1, 1.0},
  };
  const double frameMs = backend->options().frameCostMs;
  for (const Case& c : cases) {
    SCOPED_TRACE(MagicTable[c.spell].messageName);
    Target(0, 300, 300);
    const double start = NowMs();
    const int presents = backend->presents;
    Cast(c.spell, 300, 220);
    const double expected = c.frames * frameMs + c.waits * 1000;
    EXPECT_NEAR(NowMs() - start, expected, 0.03 * expected + 40);
    EXPECT_GE(backend->presents - presents, c.frames - 2);
    EXPECT_TRUE(Resumed());
  }
}

TEST_F(SpellFrame, NothingMovesAndClicksKeysAndMovesChangeNothingDuringAnAnimation) {
  Target(0, 300, 300);
  G.EnemyShotDir[0] = 1;
  G.EnemyShotX[0] = 100;
  G.EnemyShotY[0] = 100;
  G.EnemyShotInterval[0] = 1;
  Stock(1, Spell::Fire1);
  // Half a second into the animation the battle window gets N, R, a mouse
  // move and a click, as its pump would hand them over.
  const double t = NowMs() + 500;
  bool sent = false;
  backend->scriptStep = [&](double now) {
    if (now < t || sent) return sent ? 1e18 : t;
    sent = true;
    BattleKeyPress('n');
    BattleKeyPress('r');
    BattleMainMouseMove(20, 20);
    BattleMainClick();
    return 1e18;
  };
  const long mp = Value(Stat::Mp);
  const long hp = G.EnemyHp[0];
  Cast(Spell::Fire3);
  EXPECT_TRUE(sent);
  EXPECT_EQ(Value(Stat::Mp), mp - 41);  // paid once
  EXPECT_EQ(G.EnemyShotY[0], 100);     // the enemy shot stood still
  EXPECT_EQ(G.EnemyX[0], 300);
  EXPECT_LT(G.EnemyHp[0], hp);
  EXPECT_TRUE(Resumed());
}

TEST_F(SpellFrame, AVictoryInsideThePassEndsTheBattleAndTheRestHitsNothing) {
  LoadWorldMap();
  Enemy(0, 1, 50, 50, 10);
  Enemy(1, 1, 300, 300, 10);
  Cast(Spell::Fire3);
  EXPECT_EQ(G.EnemyAlive[0], 0);
  EXPECT_EQ(G.EnemyAlive[1], 0);
  EXPECT_FALSE(BattleF().Visible());
  EXPECT_EQ(G.MagicPending, 0);
  EXPECT_EQ(G.MagicAnimating, 0);
}

TEST_F(SpellFrame, VariationByLevel) {
  // V = Lv − Int(Lv / 5 × r): the level itself up to level 5, 9 or 10 at
  // level 10, 29 to 35 at level 35.
  struct Case {
    long lv;
    double r;
    double v;
  };
  const Case cases[] = {{1, 0.999, 1}, {5, 0.999, 5}, {10, 0.0, 10}, {10, 0.999, 9}, {35, 0.999, 29}, {35, 0.1, 35}};
  for (const Case& c : cases) {
    SetLevel(c.lv);
    random_.Queue({c.r});
    EXPECT_EQ(spell::Variation(), c.v) << "level " << c.lv << ", r " << c.r;
  }
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The battle frame redraws only where something was drawn; after every
// spell the field must look as if each frame had copied and cleared all of it.
TEST_F(SpellFrame, AfterEachSpellTheRedrawByPartsShowsTheWholeFrame) {
  const int spells[] = {Spell::Fire1, Spell::Fire2, Spell::Fire3, Spell::Ice1, Spell::Ice2, Spell::Ice3,
                        Spell::Sonic, Spell::Thunder1, Spell::Thunder2, Spell::Thunder3, Spell::Ultimate};
  for (int id : spells) {
    SCOPED_TRACE(MagicTable[id].messageName);
    plat::Image pictures[2];
    for (int whole = 0; whole < 2; ++whole) {
      BattleF().redrawWhole = whole == 1;
      G.HeroFacing = 1;
      Target(0, 300, 250, 1, 32000);
      Target(1, 60, 120, 3, 32000);
      for (int16_t& a : G.PopupActive) a = 0;
      Stats().SetValue(Stat::Mp, 999);
      BattleF().DrawKyara();
      Cast(id, 300, 220);
      Stats().SetValue(Stat::Mp, 999);
      for (int16_t& a : G.PopupActive) a = 0;
      SetInfoMessage("");
      G.InfoMessageTime = -100;
      BattleF().DrawKyara();
      pictures[whole] = BattleF().Main.surface.Screen();
    }
    BattleF().redrawWhole = false;
    EXPECT_TRUE(pictures[0].pixels == pictures[1].pixels);
  }
}

}  // namespace
}  // namespace game::testing
