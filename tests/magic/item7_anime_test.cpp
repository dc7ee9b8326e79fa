#include <gtest/gtest.h>

#include "../battle/fight_fixture.h"
#include "battle/enemy_tables.h"
#include "battle/magic_calls.h"
#include "platform/image.h"

namespace game::testing {
namespace {

class BlueSwordFinish : public BattleTest {};

TEST_F(BlueSwordFinish, EndsOnTheGreenFieldAndResumesTheBattle) {
  const plat::Image ground(kFieldW, kFieldH, plat::Rgb(240, 100, 40));
  BattleF().Main.surface.SetPicture(ground);
  BattleF().Hikei.surface.SetPicture(ground);
  G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 255;
  const double start = NowMs();
  Item7Anime();
  // Three waits of 1 s and 32 of 0.01 s at the least.
  EXPECT_GE(NowMs() - start, 2320);
  // The last frame: the two masks and the merged bright box cover the field.
  const plat::Color expect = plat::Rgb((240 & 200 & 125) | 55, 255, (40 & 200 & 125) | 55);
  const auto& m = BattleF().Main.surface;
  for (auto [x, y] : {std::pair{0, 300}, std::pair{208, 224}, std::pair{416, 300}})
    EXPECT_EQ(m.Pixel(x, y), expect) << x << "," << y;
  EXPECT_EQ(G.MagicPending, 0);
  EXPECT_EQ(G.MagicAnimating, 0);
  EXPECT_EQ(G.InputLocked, 0);
  EXPECT_EQ(G.EnemyAiOn, 255);
  EXPECT_EQ(G.EnemyShotsOn, 255);
}

}  // namespace
}  // namespace game::testing
