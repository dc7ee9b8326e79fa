#include "state/hero_stats.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/vb.h"
#include "state/game_state.h"
#include "state/level_table.h"

namespace game {
namespace {

// Level-ups read and write the game state: each test starts from a new game's.
class HeroStatsLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    G.LoadingGame = 0;
    G.MaxShots = NewGame::MaxShots;
  }
  void TearDown() override {
    G.LoadingGame = 0;
    G.MaxShots = 0;
  }
};

TEST(HeroStats, NewGameValues) {
  HeroStats s;
  const std::vector<std::pair<Stat, const char*>> expected = {
      {Stat::Hp, "30"}, {Stat::HpM, "30"}, {Stat::Mp, "0"},  {Stat::MpM, "0"}, {Stat::Sc, "0"},
      {Stat::ScM, "37"}, {Stat::Lv, "1"},  {Stat::Kou, "1"}, {Stat::Bou, "0"}};
  for (const auto& [stat, text] : expected) EXPECT_EQ(s.Text(stat), text) << static_cast<int>(stat);
  for (const StockSlot* slot : {&s.ISt[0], &s.ISt[1], &s.MSt[0], &s.MSt[1]}) {
    EXPECT_EQ(slot->caption, "なし");
    EXPECT_EQ(slot->tag, "N");
    EXPECT_TRUE(slot->Empty());
  }
}

TEST(HeroStats, ReadsTextsLeniently) {
  const std::vector<std::pair<std::string, long>> cases = {
      {"", 0},     {"0", 0},     {"42", 42},   {"-3", -3},     {"  17", 17},
      {"12abc", 12}, {"abc", 0}, {"+8", 8},    {"40000", 40000}, {"-", 0},
      {"99999999999999999999999", LONG_MAX}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadNumber(text), value) << '"' << text << '"';
  HeroStats s;
  s.SetText(Stat::Kou, "");
  EXPECT_EQ(s.Value(Stat::Kou), 0);
}

TEST(HeroStats, WritesDecimalTextAndKeepsLargeNumbers) {
  HeroStats s;
  s.SetValue(Stat::Bou, -12);
  EXPECT_EQ(s.Text(Stat::Bou), "-12");
  s.SetValue(Stat::Lv, 35);  // last level: Sc may grow past 16 bits freely
  s.SetValue(Stat::Sc, 123456);
  EXPECT_EQ(s.Text(Stat::Sc), "123456");
  EXPECT_EQ(s.Value(Stat::Sc), 123456);
  EXPECT_EQ(s.Value(Stat::Lv), 35);
}

TEST(HeroStats, CurrentValuesAreClampedToTheirMaximum) {
  HeroStats s;
  s.SetValue(Stat::Hp, s.Value(Stat::HpM) + 25);  // an overshooting heal
  EXPECT_EQ(s.Value(Stat::Hp), 30);

  s.SetValue(Stat::Mp, 10);  // a new game has MpM 0: any gain is lost
  EXPECT_EQ(s.Value(Stat::Mp), 0);

  s.SetValue(Stat::MpM, 20);
  s.SetValue(Stat::Mp, 15);
  s.SetValue(Stat::MpM, 12);  // lowering a maximum cuts its value
  EXPECT_EQ(s.Value(Stat::Mp), 12);
  s.SetValue(Stat::HpM, 25);
  EXPECT_EQ(s.Value(Stat::Hp), 25);
  s.SetValue(Stat::HpM, 100);  // raising it leaves the value alone
  EXPECT_EQ(s.Value(Stat::Hp), 25);
}

TEST(HeroStats, MaximumBeforeValueRestoresASavedValue) {
  // Restoring Hp 80 / HpM 90 over a store whose HpM is 30.
  HeroStats right;
  right.SetValue(Stat::HpM, 90);
  right.SetValue(Stat::Hp, 80);
  right.SetValue(Stat::MpM, 40);
  right.SetValue(Stat::Mp, 33);
  EXPECT_EQ(right.Value(Stat::Hp), 80);
  EXPECT_EQ(right.Value(Stat::Mp), 33);

  HeroStats wrong;
  wrong.SetValue(Stat::Hp, 80);
  wrong.SetValue(Stat::HpM, 90);
  wrong.SetValue(Stat::Mp, 33);
  wrong.SetValue(Stat::MpM, 40);
  EXPECT_EQ(wrong.Value(Stat::Hp), 30);
  EXPECT_EQ(wrong.Value(Stat::Mp), 0);
}

TEST(HeroStats, GameOverStartsOnceInsideTheWrite) {
  for (long blow : {30L, 33L, 1000L}) {  // to 0, to -3, far below
    HeroStats s;
    std::vector<std::string> seen;
    s.SetGameOverHook([&] {
      seen.push_back(s.Text(Stat::Hp));
      s.SetValue(Stat::Hp, 0);  // the sequence shows Hp as 0 first
    });
    s.SetValue(Stat::Hp, s.Value(Stat::Hp) - blow);
    ASSERT_EQ(seen.size(), 1u) << blow;
    EXPECT_EQ(seen[0], std::to_string(30 - blow));
    EXPECT_EQ(s.Text(Stat::Hp), "0");
    EXPECT_TRUE(s.InGameOver());
    s.SetValue(Stat::Hp, -5);  // the state is never left nor entered again
    EXPECT_EQ(seen.size(), 1u);
  }
}

TEST(HeroStats, NoGameOverAboveZeroOrForTheSameText) {
  HeroStats s;
  int calls = 0;
  s.SetGameOverHook([&] { ++calls; });
  s.SetValue(Stat::Hp, 1);
  s.SetValue(Stat::HpM, 1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(s.InGameOver());
  s.SetValue(Stat::HpM, 0);  // the clamp's own write of Hp reaches 0
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s.Value(Stat::Hp), 0);
}

struct LevelUpCase {
  long sc;
  long expectLv;
  long expectScM;
  int expectHookCalls;
};

TEST_F(HeroStatsLevels, ExperienceRaisesOneLevelPerThreshold) {
  const std::vector<LevelUpCase> cases = {
      {36, 1, 37, 0},     {37, 2, 93, 1},      {40, 2, 93, 1},       {1500, 8, 1751, 7},
      {32483, 35, 99999, 34}, {999999, 35, 99999, 34}};
  for (const LevelUpCase& c : cases) {
    G.MaxShots = NewGame::MaxShots;
    HeroStats s;
    std::vector<int> levels;
    std::vector<long> lvSeen, scmSeen;
    s.SetLevelUpHook([&](int level) {
      levels.push_back(level);
      lvSeen.push_back(s.Value(Stat::Lv));
      scmSeen.push_back(s.Value(Stat::ScM));
    });
    s.SetValue(Stat::Sc, c.sc);
    EXPECT_EQ(s.Value(Stat::Lv), c.expectLv) << c.sc;
    EXPECT_EQ(s.Value(Stat::ScM), c.expectScM) << c.sc;
    EXPECT_EQ(G.MaxShots, c.expectLv >= 3 ? 2 : 1) << c.sc;
    ASSERT_EQ(static_cast<int>(levels.size()), c.expectHookCalls) << c.sc;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i], static_cast<int>(i) + 2);
      EXPECT_EQ(lvSeen[i], levels[i]);  // Lv and ScM already show the level
      EXPECT_EQ(scmSeen[i], NextScM(levels[i]));
    }
  }
}

TEST_F(HeroStatsLevels, LevelCheckUsesTheLevelNotScM) {
  HeroStats s;
  s.SetValue(Stat::ScM, 5);  // ScM only displays the threshold
  s.SetValue(Stat::Sc, 10);
  EXPECT_EQ(s.Value(Stat::Lv), 1);
  s.SetValue(Stat::Lv, 0);  // a level below 1 raises nothing
  s.SetValue(Stat::Sc, 500);
  EXPECT_EQ(s.Value(Stat::Lv), 0);
}

TEST_F(HeroStatsLevels, NoLevelUpWhileLoadingAndLaterFromTheCurrentLevel) {
  HeroStats s;
  int calls = 0;
  s.SetLevelUpHook([&](int) { ++calls; });
  G.LoadingGame = kTrue;  // a load writes Lv and Sc together
  s.SetValue(Stat::Lv, 3);
  s.SetValue(Stat::Sc, 5000);
  EXPECT_EQ(s.Value(Stat::Lv), 3);
  EXPECT_EQ(calls, 0);
  G.LoadingGame = 0;
  s.SetValue(Stat::Sc, 5000);  // the same text is no change: no rule runs
  EXPECT_EQ(s.Value(Stat::Lv), 3);
  s.SetValue(Stat::Sc, 5001);  // rises from level 3 to 14 (T(13) 4690 <= 5001 < T(14) 5447)
  EXPECT_EQ(s.Value(Stat::Lv), 14);
  EXPECT_EQ(calls, 11);
  s.SetValue(Stat::Sc, 10);  // lowering experience never lowers the level
  EXPECT_EQ(s.Value(Stat::Lv), 14);
}

TEST_F(HeroStatsLevels, GainsRaiseEachMaximumBeforeItsValue) {
  HeroStats s;
  s.SetLevelUpHook([&](int) { s.AddLevelGains({7, 4, 2, 3}); });
  s.SetValue(Stat::Hp, 20);
  s.SetValue(Stat::Sc, 100);  // two levels
  EXPECT_EQ(s.Value(Stat::HpM), 44);
  EXPECT_EQ(s.Value(Stat::Hp), 34);
  EXPECT_EQ(s.Value(Stat::MpM), 8);
  EXPECT_EQ(s.Value(Stat::Mp), 8);  // a new game's MpM 0 would have cut Mp first
  EXPECT_EQ(s.Value(Stat::Kou), 5);
  EXPECT_EQ(s.Value(Stat::Bou), 6);
}

TEST(HeroStats, FailingGameOverStepDoesNotFailTheWrite) {
  HeroStats s;
  int calls = 0;
  s.SetGameOverHook([&] {
    ++calls;
    plat::Raise(plat::kOverflow);
  });
  EXPECT_NO_THROW(s.SetValue(Stat::Hp, -1));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s.Value(Stat::Hp), -1);
  EXPECT_TRUE(s.InGameOver());
}

TEST(HeroStats, StockSlotsHoldCaptionAndTag) {
  HeroStats s;
  s.MSt[1].Set("ファイア LV-1", "0");
  EXPECT_FALSE(s.MSt[1].Empty());
  EXPECT_EQ(s.MSt[1].caption, "ファイア LV-1");
  s.ISt[0].Set("薬草", "0");
  s.ISt[0].Clear();
  EXPECT_TRUE(s.ISt[0].Empty());
  EXPECT_EQ(s.ISt[0].caption, "なし");
}

TEST(HeroStats, OneStoreForTheProgram) { EXPECT_EQ(&Stats(), &Stats()); }

}  // namespace
}  // namespace game
