// The reset of the whole program state: after a run that changed the game
// state, the statistics, the windows, the registrations and the platform's
// generator and boxes, everything is as at program start.
#include "app/program_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "../platform/fixture.h"
#include "app/register_game.h"
#include "battle/battle_f.h"
#include "battle/battle_keys.h"
#include "field/main_f.h"
#include "platform/msgbox.h"
#include "platform/vb.h"
#include "program_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/hooks.h"
#include "state/ids.h"
#include "state/scenes.h"

namespace {

// Puts a fresh program on top of the headless platform: the platform is set up first and torn down
// last, so it is there for as long as program_ is in use.
class ProgramReset : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    program_.SetUp();
  }
  void TearDown() override {
    program_.TearDown();
    Headless::TearDown();
  }
  program_test::FreshProgram program_;
};

TEST_F(ProgramReset, EverythingReturnsToProgramStart) {
  // Resetting first gives a known baseline whatever ran earlier in the process; the three draws
  // are taken before anything reseeds or replaces the generator.
  ResetProgramState();
  std::vector<double> fresh;
  for (int i = 0; i < 3; ++i) fresh.push_back(plat::Rnd());

  game::G.WorldPos = 1234;
  game::G.StoryFlags[3] = game::kFlagSet;
  game::Stats().SetValue(game::Stat::Kou, 77);
  game::LastFireKeyTime = 5;
  RegisterGame();
  game::BattleF().Load();
  // Answers the box with Ok from code, so the test needs no user to close it.
  plat::SetMsgResponder([](const plat::MsgRecord&, plat::MsgAnswer& a) {
    a = plat::MsgAnswer::Ok;
    return true;
  });
  plat::MsgBox("x");
  // Disturbs the generator in two ways, by seed and by source; if the constant source survived the
  // reset, the later draws could not match the recorded ones.
  plat::Randomize(42);
  plat::SetRandomSource([] { return 0.25; });

  ResetProgramState();
  EXPECT_EQ(game::G.WorldPos, 0);
  EXPECT_EQ(game::G.StoryFlags[3], 0);
  // Compared with a newly built HeroStats, since the starting text is not zero: a new game's Kou
  // is "1".
  EXPECT_EQ(game::Stats().Text(game::Stat::Kou), game::HeroStats{}.Text(game::Stat::Kou));
  EXPECT_EQ(game::LastFireKeyTime, 0);
  EXPECT_FALSE(game::BattleF().Loaded());
  EXPECT_FALSE(game::SceneRegistered(game::Scene::WorldMap));
  EXPECT_FALSE(game::SceneRegistered(game::Scene::Battle));
  EXPECT_FALSE(game::HookSet(game::Hook::StartNewGame));
  EXPECT_TRUE(plat::MsgLog().empty());
  std::vector<double> again;
  for (int i = 0; i < 3; ++i) again.push_back(plat::Rnd());
  EXPECT_EQ(again, fresh);

  // Registration must work again after a reset; this one call brings back the hooks as well as the
  // scenes.
  RegisterGameScenes();
  EXPECT_EQ(&game::SceneWindow(game::Scene::WorldMap), static_cast<plat::Form*>(&game::MainF()));
  EXPECT_EQ(&game::SceneWindow(game::Scene::Battle), static_cast<plat::Form*>(&game::BattleF()));
  EXPECT_TRUE(game::HookSet(game::Hook::StartNewGame));
  EXPECT_TRUE(game::HookSet(game::Hook::ResumeAfterLoad));
}

}  // namespace
