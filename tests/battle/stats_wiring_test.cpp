#include "battle/stats_wiring.h"

#include <gtest/gtest.h>

#include "battle/hero_stats.h"
#include "state/game_state.h"

namespace {

using game::Stat;

// The program's own store: a save being loaded writes experience without
// level-ups, every other write of it levels up.
TEST(StatsWiring, LoadingGameSuppressesLevelUpsOfTheProgramsStore) {
  game::WireHeroStatsRules();
  game::HeroStats& s = game::Stats();
  const std::string lv = s.Text(Stat::Lv), scm = s.Text(Stat::ScM), sc = s.Text(Stat::Sc);
  s.SetText(Stat::Lv, "1");
  game::G.LoadingGame = game::kTrue;
  s.SetValue(Stat::Sc, 500);
  EXPECT_EQ(s.Value(Stat::Lv), 1);
  game::G.LoadingGame = 0;
  s.SetValue(Stat::Sc, 501);
  EXPECT_GT(s.Value(Stat::Lv), 1);
  // Back as it was for the tests that follow.
  game::G.LoadingGame = game::kTrue;
  s.SetText(Stat::Sc, sc);
  s.SetText(Stat::Lv, lv);
  s.SetText(Stat::ScM, scm);
  game::G.LoadingGame = 0;
}

}  // namespace
