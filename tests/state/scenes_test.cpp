// The scene seam and the start-up hooks: registered windows are shown,
// loaded, hidden and disabled through them, the field scene beneath follows
// the field scene last shown, and anything unregistered is an error.
#include "state/scenes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "../platform/fixture.h"
#include "battle/battle_end.h"
#include "program_fixture.h"
#include "state/game_state.h"
#include "state/hooks.h"

namespace {

using game::Scene;

class LoadCounter : public plat::Form {
 public:
  explicit LoadCounter(const char* name) : Form(name, 40, 40, plat::FrameStyle::FixedDialog, name) {}
  void OnLoad() override { ++loads; }
  int loads = 0;
};

class SceneSeam : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    program_.SetUp();
    game::ResetScenes();  // nothing of the game's own
    game::ResetHooks();
  }
  void TearDown() override {
    program_.TearDown();
    Headless::TearDown();
  }
  program_test::FreshProgram program_;
  LoadCounter town_{"TownStandIn"}, dungeon_{"DungeonStandIn"};
};

TEST_F(SceneSeam, UnregisteredScenesToolsAndHooksThrow) {
  for (Scene s : {Scene::WorldMap, Scene::Flight, Scene::Town, Scene::Dungeon, Scene::Battle}) {
    EXPECT_FALSE(game::SceneRegistered(s)) << game::SceneName(s);
    EXPECT_THROW(game::ShowScene(s), std::logic_error) << game::SceneName(s);
    EXPECT_THROW(game::LoadScene(s), std::logic_error) << game::SceneName(s);
    EXPECT_THROW(game::HideScene(s), std::logic_error) << game::SceneName(s);
    EXPECT_THROW(game::EnableScene(s, false), std::logic_error) << game::SceneName(s);
  }
  EXPECT_THROW(game::OpenTool(game::Tool::Items, Scene::Town), std::logic_error);
  for (game::Hook h : {game::Hook::StartNewGame, game::Hook::ResumeAfterLoad}) {
    EXPECT_FALSE(game::HookSet(h));
    EXPECT_THROW(game::RunHook(h), std::logic_error) << game::HookName(h);
  }
}

TEST_F(SceneSeam, RegisteredWindowsAreDrivenAndTheFieldBeneathFollows) {
  game::RegisterScene(Scene::Town, town_);
  game::RegisterScene(Scene::Dungeon, dungeon_);
  EXPECT_EQ(game::FieldSceneBeneath(), Scene::WorldMap);
  game::LoadScene(Scene::Town);
  EXPECT_TRUE(town_.Loaded());
  EXPECT_FALSE(town_.Visible());
  game::LoadScene(Scene::Town);
  EXPECT_EQ(town_.loads, 1);
  EXPECT_EQ(game::FieldSceneBeneath(), Scene::WorldMap);  // loading is not showing
  game::ShowScene(Scene::Dungeon);
  EXPECT_TRUE(dungeon_.Visible());
  EXPECT_EQ(game::FieldSceneBeneath(), Scene::Dungeon);
  game::EnableScene(Scene::Dungeon, false);
  EXPECT_FALSE(dungeon_.Enabled());
  game::HideScene(Scene::Dungeon);
  EXPECT_FALSE(dungeon_.Visible());
  EXPECT_EQ(game::FieldSceneBeneath(), Scene::Dungeon);
  int opened = 0;
  Scene opener = Scene::WorldMap;
  game::RegisterTool(game::Tool::Magic, [&](Scene s) {
    ++opened;
    opener = s;
  });
  game::OpenTool(game::Tool::Magic, Scene::Battle);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(opener, Scene::Battle);
  game::ResetScenes();
  EXPECT_FALSE(game::SceneRegistered(Scene::Town));
  EXPECT_FALSE(game::ToolRegistered(game::Tool::Magic));
  EXPECT_EQ(game::FieldSceneBeneath(), Scene::WorldMap);
}

// The battle's return to a dungeon with no dungeon window is an error, not
// a battle that silently leaves the player nowhere.
TEST_F(SceneSeam, AReturnToAnUnregisteredDungeonThrows) {
  game::G.InDungeon = 1;
  game::G.DungeonNo = 0;
  EXPECT_THROW(game::ReturnFromBattle(true), std::logic_error);
  game::RegisterScene(Scene::Dungeon, dungeon_);
  game::ReturnFromBattle(true);
  EXPECT_TRUE(dungeon_.Visible());
}

}  // namespace
