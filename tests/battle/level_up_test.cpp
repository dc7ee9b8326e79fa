#include "battle/level_up.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fight_fixture.h"

namespace game::testing {
namespace {

class LevelUp : public BattleTest {
 protected:
  int PiecesNamed(const std::string& name) const {
    const std::vector<std::string> p = Pieces();
    return static_cast<int>(std::count(p.begin(), p.end(), name));
  }
};

TEST_F(LevelUp, ThirtySevenExperienceRaisesLevelOneWithItsGains) {
  SetHero(Hero{.hp = 20, .hpM = 30, .lv = 1, .kou = 1, .bou = 0});
  // The gains at level 2: HP Int(8.99999 x .5) + Int(2.99999 x .5) + 1 = 6,
  // MP 3 + 1 + 1 = 5, attack Int(2.5 + 1) = 3, defence Int(0 + 1) = 1; then
  // the walk: Fire 1 (hit with r 0), and a second walk that misses.
  random_.Queue({0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.0});
  random_.fallback = 0.9;
  const double before = NowMs();
  Stats().SetValue(Stat::Sc, 37);
  EXPECT_EQ(Value(Stat::Lv), 2);
  EXPECT_EQ(Value(Stat::ScM), 93);
  EXPECT_EQ(Value(Stat::HpM), 36);
  EXPECT_EQ(Value(Stat::Hp), 26);
  EXPECT_EQ(Value(Stat::MpM), 5);
  EXPECT_EQ(Value(Stat::Mp), 5);
  EXPECT_EQ(Value(Stat::Kou), 4);
  EXPECT_EQ(Value(Stat::Bou), 1);
  EXPECT_EQ(G.MagicLearned[0], kTrue);
  EXPECT_EQ(G.InfoMessage, "Fenuは、ファイア レベル1を覚えた！！");
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"levelup.mid", "battle.mid", "learned.mid", "battle.mid"}));
  EXPECT_EQ(G.MusicLoop, 1);
  // 2 seconds for the level, 1 for the spell.
  EXPECT_GE(NowMs() - before, 3000.0);
  EXPECT_LT(NowMs() - before, 3100.0);
  EXPECT_EQ(G.MaxShots, 1);
}

TEST_F(LevelUp, ThreeLevelsInOneWriteRunThreeLevelUps) {
  random_.fallback = 0.9;
  for (int16_t& learned : G.MagicLearned) learned = kTrue;  // no spell messages
  const double before = NowMs();
  Stats().SetValue(Stat::Sc, 228);
  EXPECT_EQ(Value(Stat::Lv), 4);
  EXPECT_EQ(Value(Stat::ScM), 419);
  EXPECT_EQ(G.MaxShots, 2);
  EXPECT_EQ(PiecesNamed("levelup.mid"), 3);
  EXPECT_EQ(PiecesNamed("learned.mid"), 0);
  EXPECT_EQ(G.InfoMessage, "Fenuは、レベルが4に上がった！！");
  EXPECT_GE(NowMs() - before, 6000.0);
  EXPECT_LT(NowMs() - before, 6100.0);
}

TEST_F(LevelUp, TheLastLevelShowsItsMark) {
  SetHero(Hero{.lv = 34, .sc = 32000});
  random_.fallback = 0.9;
  Stats().SetValue(Stat::Sc, 40000);
  EXPECT_EQ(Value(Stat::Lv), 35);
  EXPECT_EQ(Value(Stat::ScM), 99999);
  // Past every spell's level a roll never hits.
  EXPECT_EQ(G.InfoMessage, "Fenuは、レベルが35（MAX)に上がった！！");
  Stats().SetValue(Stat::Sc, 90000);
  EXPECT_EQ(Value(Stat::Lv), 35);
  EXPECT_EQ(PiecesNamed("levelup.mid"), 1);
}

}  // namespace
}  // namespace game::testing
