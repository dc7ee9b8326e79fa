// The road from a fresh program folder into the game, run by the headless
// driver in virtual time: start-up, title, prologue, then the world map's
// new game, a refused step toward the sea, a step to the right and the idle
// panel.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "../frame/frame_fixture.h"
#include "battle/battle_f.h"
#include "field/main_f.h"
#include "field/scene_view.h"
#include "frame/prologue.h"
#include "frame/start_up.h"
#include "frame/title.h"
#include "platform/headless/driver.h"
#include "state/game_state.h"

namespace {

using game::G;
using game::MainF;

struct Seen {
  bool visible = false;
  int pos = 0, facing = 0, candies = 0;
};

class NewGameRun : public frame_test::FrameFixture {
 protected:
  void TearDown() override {
    game::SetStepFrameProbe(nullptr);
    for (plat::Form* f : std::initializer_list<plat::Form*>{&MainF(), &game::BattleF(), &game::Start(), &game::Title()})
      f->Unload();
    FrameFixture::TearDown();
  }
};

TEST_F(NewGameRun, FromAFreshFolderToTheWorldMap) {
  for (const char* name : {"mainmap.mdt"}) CopyFromGame(name);
  std::istringstream script(
      "wait 15\nuntil visible Title within 30\nkey s\n"
      "wait 2\nuntil visible Start within 60\nwait 3\nkey S\n"
      "wait 1\nuntil active MainF within 60\n"
      "dump /dev/null\nkey Left\nwait 0.2\ndump /dev/null\nkey Right\nwait 0.2\ndump /dev/null\nwait 3.5\nend\n");
  plat::Driver driver;
  std::string error;
  ASSERT_TRUE(driver.Parse(script, error)) << error;
  std::vector<Seen> seen;
  driver.dumpHook = [&] {
    seen.push_back({MainF().Visible(), G.WorldPos, G.WorldFacing, G.ItemCount[0]});
    return std::string("null");
  };
  std::vector<plat::Image> mains, backs;
  game::SetStepFrameProbe([&](int) {
    mains.push_back(MainF().Main.surface.Screen());
    backs.push_back(MainF().MainS.surface.Screen());
  });
  ASSERT_EQ(driver.Run(game::RunStartUp), 0) << driver.message;

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].visible);
  EXPECT_EQ(seen[0].pos, 4606);
  EXPECT_EQ(seen[0].facing, 1);
  EXPECT_EQ(seen[0].candies, 3);
  EXPECT_EQ(seen[1].pos, 4606) << "the sea to the left only turns the hero";
  EXPECT_EQ(seen[1].facing, 2);
  EXPECT_EQ(seen[2].pos, 4607);
  EXPECT_EQ(seen[2].facing, 3);

  ASSERT_EQ(mains.size(), 2u) << "one step, two frames";
  const game::Corner corners[2] = {{20, 40}, {40, 40}};
  for (int f = 0; f < 2; ++f) {
    int bad = 0;
    for (int y = 0; y < 250; ++y)
      for (int x = 0; x < 400; ++x)
        if (!(x >= 200 && x < 240 && y >= 200 && y < 240) &&
            mains[f].At(x, y) != backs[f].At(x + corners[f].x, y + corners[f].y))
          ++bad;
    EXPECT_EQ(bad, 0) << "frame " << f + 1;
  }
  // At rest for more than 3 seconds: the panel lies merged over the lower right.
  EXPECT_EQ(MainF().Main.surface.Pixel(399, 399), backs[1].At(439, 439) | plat::Rgb(150, 150, 255));
}

}  // namespace
