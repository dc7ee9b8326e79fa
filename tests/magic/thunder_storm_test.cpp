// Thunder 2's storm: the strikes drawn in its first ten seconds set the
// damage, counted on the message strip.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "spell_fixture.h"

namespace game::testing {
namespace {

class ThunderStorm : public SpellTest {};

TEST_F(ThunderStorm, ThreeStrikesAtLevelOne) {
  Target(0, 10, 10);
  Target(1, 100, 10, 6);  // weak to thunder
  // The storm draws one number a frame and two more for a strike: strikes in
  // frames 1, 12 and 23 (draws 1, 14 and 27), far enough apart.
  const std::set<int> strikes = {1, 14, 27};
  int drawn = 0;
  plat::SetRandomSource([&] { return strikes.count(++drawn) ? 0.9 : 0.5; });
  // Eleven seconds into the storm the strip shows the last count.
  std::string line;
  const double at = NowMs() + 11500 + 18 * 16;
  backend->scriptStep = [&](double now) {
    if (now < at) return at;
    if (line.empty()) line = G.InfoMessage;
    return 1e18;
  };
  Cast(Spell::Thunder2);
  EXPECT_EQ(line, "発生回数：3回 残り：0秒");
  EXPECT_EQ(Lost(0), 17 * 3 + 1);
  EXPECT_EQ(Lost(1), 28 * 3 + 1);
  EXPECT_TRUE(Resumed());
}

TEST_F(ThunderStorm, TheWaterSpiritIsWeak) {
  G.BossBattle = kTrue;
  G.BossNo = 1;
  Target(0, 300, 204);
  int drawn = 0;
  plat::SetRandomSource([&] { return ++drawn == 1 ? 0.9 : 0.5; });
  Cast(Spell::Thunder2);
  EXPECT_EQ(Lost(0), 28 + 1);
}

}  // namespace
}  // namespace game::testing
