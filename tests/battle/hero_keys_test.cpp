/*
 * Drives the battle's two key handlers directly and reads the result from the shared state G:
 * arrows move and turn the hero, Enter fires. A key that gets past the guards also runs the checks
 * for enemies and chests around the hero, even if it moves nothing. Each test therefore places
 * hero, enemies, obstacles and drops first and then sends single keys. Where time matters, it is
 * the platform's clock that is moved on or measured.
 */
#include "battle/battle_keys.h"

#include <gtest/gtest.h>

#include "fight_fixture.h"

namespace game::testing {
namespace {

class HeroKeys : public BattleTest {};

TEST_F(HeroKeys, ArrowsMoveFiveOrTenPixelsWithinTheField) {
  struct Case {
    int x, y, key, shift;
    int endX, endY;
    uint8_t facing;
  };
  using namespace plat::key;
  // Shift doubles the step of 5, and Ctrl with Shift takes that back. The position is cut to
  // 0..377 by 0..409 instead of the move being refused: 375 + 5 = 380 ends at 377, and 405 + 5 =
  // 410 at 409. Facing is 1 down, 2 left, 3 right, 4 up.
  const Case cases[] = {
      {188, 204, Right, 0, 193, 204, 3},
      {188, 204, Right, plat::kShiftMask, 198, 204, 3},
      {188, 204, Right, plat::kShiftMask | plat::kCtrlMask, 193, 204, 3},
      {188, 204, Down, plat::kShiftMask, 188, 214, 1},
      {3, 204, Left, 0, 0, 204, 2},
      {375, 204, Right, 0, 377, 204, 3},
      {188, 2, Up, plat::kShiftMask, 188, 0, 4},
      {188, 405, Down, 0, 188, 409, 1},
      {100, 100, Space, 0, 100, 100, 1},  // any other key: no move, no turn
  };
  for (const Case& c : cases) {
    G.HeroX = static_cast<int16_t>(c.x);
    G.HeroY = static_cast<int16_t>(c.y);
    G.HeroFacing = 1;
    BattleKeyDown(c.key, c.shift);
    EXPECT_EQ(G.HeroX, c.endX) << c.key << "/" << c.shift << " from " << c.x << "," << c.y;
    EXPECT_EQ(G.HeroY, c.endY) << c.key << "/" << c.shift << " from " << c.x << "," << c.y;
    EXPECT_EQ(G.HeroFacing, c.facing) << c.key;
  }
}

// The obstacle is tested before anything is written: the refused step neither turns the hero nor
// reaches the enemy check, although an enemy stands right on him. The step away does reach it and
// costs the enemy's 7 points, 100 to 93.
TEST_F(HeroKeys, AMoveOntoAnObstacleDoesNothingAtAll) {
  G.HeroX = 188;
  G.HeroY = 204;
  Obstacle(0, 223, 204);      // the box's right edge (x + 30) would touch it at x 193
  Enemy(0, 1, 188, 204, 50, 7);  // on the hero: any hit check would hurt
  BattleKeyDown(plat::key::Right, 0);
  EXPECT_EQ(G.HeroX, 188);
  EXPECT_EQ(G.HeroFacing, 1);
  EXPECT_EQ(Value(Stat::Hp), 100);
  BattleKeyDown(plat::key::Left, 0);  // away from it: the checks run
  EXPECT_EQ(Value(Stat::Hp), 93);
}

// One guard is on in each round: hurt, locked, over. Enter is tried only in the last two, so
// nothing is said here about firing while hurt.
TEST_F(HeroKeys, KeysAreIgnoredWhileHurtLockedOrOver) {
  for (int which = 0; which < 3; ++which) {
    G.HeroState = which == 0 ? 2 : 1;
    G.InputLocked = which == 1 ? kTrue : 0;
    G.GameOver = which == 2 ? kTrue : 0;
    G.HeroX = 188;
    BattleKeyDown(plat::key::Right, 0);
    EXPECT_EQ(G.HeroX, 188) << which;
    if (which > 0) {
      BattleKeyPress(plat::key::Enter);
      EXPECT_EQ(G.ShotDir[0], 0) << which;
    }
  }
}

TEST_F(HeroKeys, EnterFiresWithTheReadinessAsPower) {
  SetHero(Hero{.kou = 37});
  G.HeroX = 100;
  G.HeroY = 120;
  G.HeroFacing = 3;
  G.AttackReadiness = 55;
  BattleKeyPress(plat::key::Enter);
  EXPECT_EQ(G.ShotDir[0], 3);
  // The shot starts 15 pixels right of and below the hero's position: 100 + 15 and 120 + 15.
  EXPECT_EQ(G.ShotX[0], 115);
  EXPECT_EQ(G.ShotY[0], 135);
  EXPECT_EQ(G.ShotPower[0], 20);  // Int(37 x 55 / 100)
  EXPECT_EQ(G.ShotAge[0], 0);
  EXPECT_FLOAT_EQ(G.LastShotTime, plat::Timer());
  EXPECT_EQ(Plays(G.SndShot), 1);
}

TEST_F(HeroKeys, OneShotPerTenthOfASecondAndNoMoreThanMaxShots) {
  G.MaxShots = 2;
  BattleKeyPress(plat::key::Enter);
  BattleKeyPress(plat::key::Enter);  // within 0.1 s: nothing
  EXPECT_NE(G.ShotDir[0], 0);
  EXPECT_EQ(G.ShotDir[1], 0);
  EXPECT_EQ(Plays(G.SndShot), 1);
  plat::Wait(0.11);
  BattleKeyPress(plat::key::Enter);
  EXPECT_NE(G.ShotDir[1], 0);
  plat::Wait(0.11);
  BattleKeyPress(plat::key::Enter);  // both slots in use
  EXPECT_EQ(G.ShotDir[2], 0);
  EXPECT_EQ(Plays(G.SndShot), 2);
  // The press refused for want of a slot did not restart the 0.1 s, so once slot 0 is free the
  // next one fires without another wait.
  G.ShotDir[0] = 0;
  BattleKeyPress(plat::key::Enter);
  EXPECT_NE(G.ShotDir[0], 0);
}

TEST_F(HeroKeys, WalkingOntoAChestPicksItUpAndFreezesTheBattle) {
  Enemy(0, 1, 20, 20);  // still alive: no victory
  G.HeroX = 188;
  G.HeroY = 204;
  // Item numbers start at 0, so 0 is a real item here, and an empty slot has to be marked by
  // NoDrop.
  G.DropItem[3] = 0;
  G.DropX[3] = 218;  // touches the box's right edge after one step right
  G.DropY[3] = 204;
  G.ItemCount[0] = 2;
  G.DropItem[5] = 1;  // out of reach
  G.DropX[5] = 20;
  G.DropY[5] = 400;
  const double before = NowMs();
  BattleKeyDown(plat::key::Right, 0);
  EXPECT_EQ(G.ItemCount[0], 3);
  EXPECT_EQ(G.DropItem[3], NoDrop);
  EXPECT_EQ(G.DropItem[5], 1);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[キャンディ]を手に入れた！！");
  // The key handler returns only after the two seconds of the message, and by then the battle's
  // piece has been started again as a loop.
  EXPECT_GE(NowMs() - before, 2000.0);
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"item.mid", "battle.mid"}));
  EXPECT_EQ(G.MusicLoop, 1);
  EXPECT_TRUE(BattleF().Visible());
}

TEST_F(HeroKeys, AFullItemCountStaysFull) {
  Enemy(0, 1, 20, 20);
  G.DropItem[0] = 1;
  G.DropX[0] = G.HeroX = 188;
  G.DropY[0] = G.HeroY = 204;
  // 255 is the cap: one more is not counted and does not wrap to 0, yet the chest is still used up
  // and announced.
  G.ItemCount[1] = 255;
  // Space moves nothing, but the pick-up check runs all the same, and the hero already stands on
  // the chest.
  BattleKeyDown(plat::key::Space, 0);
  EXPECT_EQ(G.ItemCount[1], 255);
  EXPECT_EQ(G.DropItem[0], NoDrop);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[ハーブ]を手に入れた！！");
}

}  // namespace
}  // namespace game::testing
