#include "battle/enemy_actions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/battle_keys.h"
#include "fight_fixture.h"

namespace game::testing {
namespace {

TEST(EnemyChase, MovesAlongTheAxisTowardsTheHero) {
  struct Case {
    int ex, ey, hx, hy;
    double r;
    int dx, dy;
  };
  const Case cases[] = {
      {300, 210, 188, 204, 0.9, -5, 0},  // same row: along x towards him
      {100, 229, 188, 204, 0.9, 5, 0},   // y within 25
      {188, 180, 188, 204, 0.0, 5, 0},   // same row and equal x: steps right
      {200, 300, 188, 204, 0.9, 0, -5},  // same column (x within 25): along y
      {170, 100, 188, 204, 0.0, 0, 5},
      {300, 300, 188, 204, 0.6, -5, 0},  // neither: r picks x ...
      {300, 300, 188, 204, 0.5, 0, -5},  // ... or y
      {50, 50, 188, 204, 0.99, 5, 0},
      {50, 50, 188, 204, 0.0, 0, 5},
  };
  for (const Case& c : cases) {
    const Step s = ChaseStep(c.ex, c.ey, c.hx, c.hy, c.r);
    EXPECT_EQ(s.dx, c.dx) << c.ex << "," << c.ey << " r " << c.r;
    EXPECT_EQ(s.dy, c.dy) << c.ex << "," << c.ey << " r " << c.r;
  }
}

TEST(EnemyAim, EightDirectionsIntoTheHerosQuarter) {
  // The hero at (188, 204).
  struct Case {
    int ex, ey;
    std::set<int> dirs;
  };
  const Case cases[] = {
      {300, 204, {3}},        {100, 204, {7}},        {188, 0, {1}},     {188, 400, {5}},
      {100, 100, {7, 8, 1}},  // enemy up-left of the hero: the hero is down-right
      {300, 300, {3, 4, 5}},  // hero up-left
      {300, 100, {1, 2, 3}},  // hero down-left
      {100, 300, {5, 6, 7}},  // hero up-right
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    for (double r : {0.0, 0.34, 0.5, 0.67, 0.999999}) seen.insert(AimDirection(c.ex, c.ey, 188, 204, r));
    EXPECT_EQ(seen, c.dirs) << c.ex << "," << c.ey;
  }
}

TEST(EnemyShots, SpeedByEnemyCount) {
  const int pixels[] = {8, 7, 7, 6, 5, 5, 4, 3, 3, 2};
  for (int count = 1; count <= 10; ++count) EXPECT_EQ(EnemyShotSpeed(count), pixels[count - 1]) << count;
}

TEST(HeroDefence, TakesOffTheDefenceWithItsSpread) {
  for (double r : {0.0, 0.5, 0.999999}) EXPECT_EQ(DefenceRoll(13, 0, r), 13);
  EXPECT_EQ(DefenceRoll(13, 10, 0.0), -2);       // 3 - 5
  EXPECT_EQ(DefenceRoll(13, 10, 0.5), 3);        // Int(5.49 - 5) = 0
  EXPECT_EQ(DefenceRoll(13, 10, 0.999999), 8);   // 3 + 5
}

class EnemyActions : public BattleTest {};

TEST_F(EnemyActions, AnEnemyMovesAtItsDelayAndAShooterFiresAtItsOwn) {
  Enemy(0, 1, 300, 204);   // move delay 24
  Enemy(1, 5, 100, 100);   // never moves, fires every 90 steps
  for (int step = 1; step <= 23; ++step) EnemyPhase();
  EXPECT_EQ(G.EnemyX[0], 300);
  EnemyPhase();
  EXPECT_EQ(G.EnemyX[0], 295);
  EXPECT_EQ(G.EnemyMoveTick[0], 0);
  for (int step = 25; step <= 89; ++step) EnemyPhase();
  EXPECT_EQ(G.EnemyShotDir[0], 0);
  random_.Queue({0.0});  // the aim: the first of 7, 8, 1
  EnemyPhase();
  EXPECT_EQ(G.EnemyShotDir[0], 7);
  EXPECT_EQ(G.EnemyShotX[0], 120);
  EXPECT_EQ(G.EnemyShotY[0], 120);
  EXPECT_EQ(G.EnemyShotPower[0], 34);
  EXPECT_EQ(G.EnemyShotInterval[0], 3);
  EXPECT_EQ(G.EnemyX[1], 100);
  EXPECT_EQ(G.EnemyY[1], 100);
}

TEST_F(EnemyActions, BossesMoveAndShootByTheirOwnRows) {
  struct Case {
    uint8_t boss;
    int attack, moveDelay, attackDelay, power, interval;  // attackDelay 0: no shots
  };
  const Case cases[] = {
      {0, 25, 14, 18, 21, 13}, {1, 54, 12, 9, 40, 9}, {3, 60, 2, 0, 0, 0}, {5, 250, 10, 40, 250, 1}};
  for (const Case& c : cases) {
    G = GameState{};
    G.HeroX = 188;
    G.HeroY = 204;
    G.BossBattle = kTrue;
    G.BossNo = c.boss;
    Enemy(0, 1, 188, 0, 1000, c.attack);  // right above the hero
    G.EnemyCount = 1;
    int moves = 0, firstMove = 0;
    for (int step = 1; step <= 40; ++step) {
      const int16_t y = G.EnemyY[0];
      EnemyPhase();
      if (G.EnemyY[0] != y && ++moves == 1) firstMove = step;
    }
    EXPECT_EQ(firstMove, c.moveDelay) << "boss " << int(c.boss);
    if (c.attackDelay == 0) {
      EXPECT_EQ(G.EnemyShotDir[0], 0) << "boss " << int(c.boss);
      continue;
    }
    EXPECT_EQ(G.EnemyShotDir[0], 1) << "boss " << int(c.boss);  // straight down
    EXPECT_EQ(G.EnemyShotPower[0], c.power) << "boss " << int(c.boss);
    EXPECT_EQ(G.EnemyShotInterval[0], c.interval) << "boss " << int(c.boss);
  }
}

TEST_F(EnemyActions, ADeadEnemyCountsButNeitherMovesNorFires) {
  Enemy(0, 5, 100, 100);
  G.EnemyAlive[0] = 0;
  G.EnemyMoveTick[0] = 0;
  for (int step = 1; step <= 90; ++step) EnemyPhase();
  EXPECT_EQ(G.EnemyAttackTick[0], 0);
  for (int s = 0; s < 50; ++s) EXPECT_EQ(G.EnemyShotDir[s], 0);
}

TEST_F(EnemyActions, KnockBackAwayFromTheFacing) {
  struct Case {
    uint8_t facing;
    int x, y, obstacleX, obstacleY;  // obstacleX < 0: none
    int endX, endY;
  };
  const Case cases[] = {
      {1, 188, 204, -1, 0, 188, 154},    // facing down: pushed up 50
      {1, 188, 20, -1, 0, 188, 0},       // stops at the top edge
      {2, 188, 204, -1, 0, 238, 204},    // facing left: pushed right
      {3, 188, 204, -1, 0, 138, 204},
      {4, 188, 204, -1, 0, 188, 254},
      {2, 350, 204, -1, 0, 377, 204},    // right edge W - 40
      {4, 188, 400, -1, 0, 188, 409},    // bottom edge H - 40
      // An obstacle above, its bottom edge at y 170: the hero box's top
      // (y + 10) stops at 174, where 5 more pixels would touch it.
      {1, 188, 204, 188, 130, 188, 164},
  };
  for (const Case& c : cases) {
    G.ObstacleCount = 0;
    if (c.obstacleX >= 0) Obstacle(0, c.obstacleX, c.obstacleY);
    G.HeroFacing = c.facing;
    G.HeroX = static_cast<int16_t>(c.x);
    G.HeroY = static_cast<int16_t>(c.y);
    HeroHit(0);
    EXPECT_EQ(G.HeroX, c.endX) << "facing " << int(c.facing) << " from " << c.x << "," << c.y;
    EXPECT_EQ(G.HeroY, c.endY) << "facing " << int(c.facing) << " from " << c.x << "," << c.y;
    EXPECT_EQ(G.HeroState, 1);
  }
}

TEST_F(EnemyActions, AHitTakesTheDamageWithSoundNumberMessageAndSafety) {
  SetHero(Hero{.hp = 100, .hpM = 100, .lv = 1, .kou = 10, .bou = 10});
  random_.Queue({0.999999});  // defence roll: 13 - 10 + 5
  const double before = NowMs();
  HeroHit(13);
  EXPECT_EQ(Value(Stat::Hp), 92);
  EXPECT_EQ(Plays(G.SndHeroHurt), 1);
  EXPECT_EQ(G.InfoMessage, "Fenuは、8ポイントのダメージを受けた！！");
  EXPECT_EQ(G.PopupActive[0], kTrue);
  EXPECT_EQ(G.PopupValue[0], 8);
  EXPECT_EQ(G.PopupKind[0], 0);
  EXPECT_TRUE(HeroSafe());
  EXPECT_GE(NowMs() - before, 100.0);  // the hurt hero's 0.1 s
  EXPECT_FLOAT_EQ(G.LastHurtTime, G.InfoMessageTime);
}

TEST_F(EnemyActions, ABlowBelowTheDefenceIsOneOrNothingWithoutSafety) {
  SetHero(Hero{.hp = 100, .hpM = 100, .lv = 1, .kou = 10, .bou = 10});
  const float hurtBefore = G.LastHurtTime;
  random_.Queue({0.0, 0.999999});  // d = -2, then the coin gives 1
  HeroHit(13);
  EXPECT_EQ(Value(Stat::Hp), 99);
  G.LastHurtTime = hurtBefore;
  random_.Queue({0.0, 0.2});       // d = -2 and stays
  HeroHit(13);
  EXPECT_EQ(Value(Stat::Hp), 99);
  EXPECT_EQ(G.InfoMessage, "Fenuは、ダメージを受けなかった");
  EXPECT_FLOAT_EQ(G.LastHurtTime, hurtBefore);
  EXPECT_FALSE(HeroSafe());
  EXPECT_EQ(Plays(G.SndHeroHurt), 1);
}

TEST_F(EnemyActions, TwoEnemiesTouchingHitTwiceEachWithItsKnockBack) {
  G.HeroFacing = 2;  // pushed right
  G.HeroX = 100;
  G.HeroY = 204;
  Enemy(0, 1, 100, 204, 50, 7);
  Enemy(1, 1, 150, 204, 50, 7);  // still touching after the first push (x 150)
  ContactPhase();
  EXPECT_EQ(Value(Stat::Hp), 100 - 14);
  EXPECT_EQ(G.HeroX, 200);
  EXPECT_EQ(Plays(G.SndHeroHurt), 2);
}

TEST_F(EnemyActions, WhileTheHeroIsSafeOnlyOneShotMovesAndShotsPassThrough) {
  G.HeroX = 188;
  G.HeroY = 204;
  G.EnemyCount = 5;  // 5 pixels a move
  for (int s : {0, 1}) {
    G.EnemyShotDir[s] = 1;
    G.EnemyShotX[s] = 200;
    G.EnemyShotY[s] = static_cast<int16_t>(205 + 20 * s);
    G.EnemyShotInterval[s] = 1;
    G.EnemyShotPower[s] = 10;
  }
  G.LastHurtTime = plat::Timer();
  EnemyShotPhase();
  EXPECT_EQ(G.EnemyShotY[0], 210);
  EXPECT_EQ(G.EnemyShotY[1], 225);  // neither counted nor moved
  EXPECT_EQ(G.EnemyShotTick[1], 0);
  EXPECT_EQ(G.EnemyShotDir[0], 1);  // on the hero, and flies on
  EXPECT_EQ(Value(Stat::Hp), 100);

  G.LastHurtTime = plat::Timer() - 2;
  EnemyShotPhase();
  EXPECT_EQ(G.EnemyShotDir[0], 0);  // hit and freed
  EXPECT_EQ(G.EnemyShotTick[0], 0);
  // The hit made the hero safe: the second shot was the one to end the phase.
  EXPECT_EQ(G.EnemyShotY[1], 230);
  EXPECT_EQ(Value(Stat::Hp), 90);
}

TEST_F(EnemyActions, AShotLeavingTheFieldIsFreed) {
  G.EnemyCount = 1;  // 8 pixels
  G.EnemyShotDir[3] = 4;  // up-left
  G.EnemyShotX[3] = -1;
  G.EnemyShotY[3] = 100;
  G.EnemyShotInterval[3] = 1;
  EnemyShotPhase();
  EXPECT_EQ(G.EnemyShotX[3], -9);
  EXPECT_EQ(G.EnemyShotDir[3], 4);
  EnemyShotPhase();
  EXPECT_EQ(G.EnemyShotDir[3], 0);
}

TEST_F(EnemyActions, ShotMovesFollowTheEightDirections) {
  const int dx[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1};
  const int dy[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
  for (int dir = 1; dir <= 8; ++dir) {
    const Step s = ShotHeading(dir);
    EXPECT_EQ(s.dx, dx[dir]) << dir;
    EXPECT_EQ(s.dy, dy[dir]) << dir;
  }
}

TEST_F(EnemyActions, AKeyRunsTheChecksOnceTheHeroIsNoLongerSafe) {
  G.HeroX = 188;
  G.HeroY = 175;
  G.HeroFacing = 4;
  Enemy(0, 1, 200, 140, 50, 7);      // its bottom edge at y 180
  BattleKeyDown(plat::key::Space, 0);  // the hero box's top at 185: apart
  EXPECT_EQ(Value(Stat::Hp), 100);
  BattleKeyDown(plat::key::Up, 0);   // top at 180: touching counts
  EXPECT_EQ(Value(Stat::Hp), 93);
  EXPECT_EQ(G.HeroY, 220);           // facing up: pushed down 50
  G.HeroY = 409;                     // at the bottom edge: no more pushing
  G.EnemyX[0] = G.HeroX;             // right on him, but he is safe now
  G.EnemyY[0] = G.HeroY;
  G.EnemyShotDir[0] = 1;
  G.EnemyShotX[0] = G.HeroX + 15;
  G.EnemyShotY[0] = G.HeroY + 15;
  BattleKeyDown(plat::key::Space, 0);
  EXPECT_EQ(Value(Stat::Hp), 93);
  EXPECT_EQ(G.EnemyShotDir[0], 1);
  // A second later the enemy and the shot both hit in one key.
  G.LastHurtTime = plat::Timer() - 1.5f;
  G.EnemyShotPower[0] = 4;
  BattleKeyDown(plat::key::Space, 0);
  EXPECT_EQ(Value(Stat::Hp), 93 - 7 - 4);
  EXPECT_EQ(G.EnemyShotDir[0], 0);
}

TEST_F(EnemyActions, TheCursedDiamondsAuraHurtsAtAKeyWithinItsReach) {
  SetHero(Hero{.hp = 900, .hpM = 900, .lv = 34, .kou = 10, .bou = 0});
  G.BossBattle = kTrue;
  G.BossNo = 4;
  G.EnemyCount = 1;
  G.EnemyAlive[0] = kTrue;
  G.EnemyX[0] = 188;
  G.EnemyY[0] = 0;
  G.EnemyHp[0] = G.EnemyHpMax[0] = 8000;
  G.HeroX = 188;
  G.HeroY = 321;  // 321 from the diamond's corner: out of the 320
  BattleKeyDown(plat::key::Space, 0);
  EXPECT_EQ(Value(Stat::Hp), 900);
  G.HeroY = 320;
  random_.Queue({0.999999});  // 200 - Int(34 x r) = 167
  BattleKeyDown(plat::key::Space, 0);
  EXPECT_EQ(Value(Stat::Hp), 733);
  EXPECT_EQ(G.InfoMessage, "Fenuは、167ポイントのダメージを受けた！！");
  EXPECT_EQ(G.HeroY, 320);  // no knock-back
  EXPECT_EQ(Plays(G.SndHeroHurt), 1);
  // Half its hit points: the reach is 170.
  G.EnemyHp[0] = 4000;
  G.LastHurtTime = plat::Timer() - 2;
  G.HeroY = 171;
  BattleKeyDown(plat::key::Space, 0);
  EXPECT_EQ(Value(Stat::Hp), 733);
  // In an ordinary battle afterwards there is no aura.
  G.BossBattle = 0;
  G.HeroY = 10;
  G.EnemyAlive[0] = 0;
  BattleKeyDown(plat::key::Space, 0);
  EXPECT_EQ(Value(Stat::Hp), 733);
}

}  // namespace
}  // namespace game::testing
