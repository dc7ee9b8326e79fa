#include "battle/hero_shots.h"

#include <gtest/gtest.h>

#include "battle/battle_keys.h"
#include "fight_fixture.h"

namespace game::testing {
namespace {

TEST(HeroShotRange, StepsByLevel) {
  const std::pair<long, int> cases[] = {{1, 7},   {2, 8},   {3, 9},   {6, 12}, {7, 14},
                                        {10, 20}, {22, 44}, {30, 60}, {31, 0}, {35, 0}};
  for (const auto& [lv, steps] : cases) EXPECT_EQ(ShotRange(lv), steps) << lv;
}

class HeroShots : public BattleTest {
 protected:
  // A shot in slot q flying `dir` from (x, y).
  static void Shot(int q, uint8_t dir, int x, int y, int power = 10) {
    G.ShotDir[q] = dir;
    G.ShotX[q] = static_cast<int16_t>(x);
    G.ShotY[q] = static_cast<int16_t>(y);
    G.ShotPower[q] = static_cast<int16_t>(power);
    G.ShotAge[q] = 0;
  }
  // Phases until the slot is free; the number of phases it took.
  static int TravelSteps(int q) {
    int steps = 0;
    while (G.ShotDir[q] != 0 && steps < 1000) {
      HeroShotPhase();
      ++steps;
    }
    return steps;
  }
};

TEST_F(HeroShots, AShotFliesItsRangeOrUntilItLeavesTheField) {
  struct Case {
    long lv;
    uint8_t dir;
    int x, y, steps, endX, endY;
  };
  const Case cases[] = {
      {1, 3, 203, 219, 7, 273, 219},    // 70 pixels
      {10, 3, 100, 219, 20, 300, 219},  // 200 pixels
      {31, 3, 203, 219, 22, 423, 219},  // until x reaches W
      {31, 4, 203, 219, 23, 203, -11},  // up: y below -9
      {10, 2, 50, 219, 6, -10, 219},    // the edge comes before the range
  };
  for (const Case& c : cases) {
    SetHero(Hero{.lv = c.lv});
    Shot(0, c.dir, c.x, c.y);
    EXPECT_EQ(TravelSteps(0), c.steps) << "level " << c.lv;
    EXPECT_EQ(G.ShotAge[0], 0);
    EXPECT_EQ(G.ShotX[0], c.endX) << "level " << c.lv;
    EXPECT_EQ(G.ShotY[0], c.endY) << "level " << c.lv;
  }
}

TEST_F(HeroShots, AShotHitsTheFirstLivingEnemyOnly) {
  Enemy(0, 1, 240, 200, 50);
  Enemy(1, 1, 240, 200, 50);
  Enemy(2, 1, 240, 200, 50);
  G.EnemyAlive[0] = 0;  // already defeated: the shot passes it
  Shot(0, 3, 230, 215, 12);
  // roll 50 (no critical), spread Int(1.99999 x 0) = 0, then the number's place.
  random_.Queue({0.5, 0.0, 0.5, 0.5});
  HeroShotPhase();  // x 240: its right edge touches the inner box at x 250
  EXPECT_EQ(G.ShotDir[0], 0);
  EXPECT_EQ(G.EnemyHp[0], 50);
  EXPECT_EQ(G.EnemyHp[1], 38);
  EXPECT_EQ(G.EnemyHp[2], 50);
  EXPECT_EQ(G.InfoMessage, "敵1\n残りHP: 38/50");
  EXPECT_EQ(Plays(G.SndEnemyHit), 1);
  EXPECT_EQ(G.PopupValue[0], 12);
}

TEST_F(HeroShots, TheCriticalHitDoesTwiceTheAttack) {
  SetHero(Hero{.lv = 4, .kou = 30});
  Enemy(0, 1, 240, 200, 500);
  Shot(0, 3, 240, 215, 1);
  random_.Queue({0.0, 0.5, 0.5, 0.5});  // roll 0: critical; 60 - 4.99999 x 0.5
  HeroShotPhase();
  EXPECT_EQ(G.EnemyHp[0], 500 - 58);  // 57.500005 rounds to 58
  EXPECT_EQ(G.ShotDir[0], 0);
}

TEST_F(HeroShots, ObstaclesStopShots) {
  Obstacle(0, 300, 200);
  Shot(0, 3, 280, 215);
  HeroShotPhase();  // x 290: its right edge touches the obstacle at 300
  EXPECT_EQ(G.ShotDir[0], 0);
  Shot(0, 3, 270, 215);
  HeroShotPhase();  // x 280: apart
  EXPECT_NE(G.ShotDir[0], 0);
}

}  // namespace
}  // namespace game::testing
