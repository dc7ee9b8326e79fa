// The battle loop: its entry at the first activation, the step period, the
// sleep between steps, Stop, the timed lock, the Attack Seal and the frame
// timer's Steadia and counter resets. Everything is timed in virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_fixture.h"
#include "platform/events.h"

namespace {

using battle_test::BattleDesk;
using game::BattleF;
using game::G;

class BattleLoop : public BattleDesk {
 protected:
  // The tick at which each of n further steps began.
  std::vector<uint32_t> StepStarts(int n) {
    std::vector<uint32_t> starts;
    for (int i = 0; i < n; ++i) {
      plat::RunOneIteration();
      starts.push_back(BattleF().LastStepTick);
    }
    return starts;
  }
  // Lets virtual time pass and runs one step.
  void StepAfter(double seconds) {
    Pass(seconds);
    ASSERT_TRUE(BattleF().BT_TimerStep());
  }
};

TEST_F(BattleLoop, FirstActivationEntersTheLoopAndLaterOnesOnlyDrawAFrame) {
  EXPECT_FALSE(BattleF().BT_TimerStep()) << "no step before the window was first activated";
  G.PopupActive[0] = -1;
  BattleF().Show();
  EXPECT_EQ(BattleF().LoopStarted, 0) << "activation is handled later, not inside Show";
  plat::Pump();
  EXPECT_EQ(BattleF().LoopStarted, -1);
  EXPECT_EQ(G.PopupFrame[0], 1) << "the activation drew a frame";

  const uint32_t before = BattleF().LastStepTick;
  plat::RunOneIteration();
  EXPECT_NE(BattleF().LastStepTick, before) << "the top-level loop now runs battle steps";

  // A second activation draws a frame and enters nothing.
  std::vector<std::string> log;
  plat_test::LogForm other("Other", log);
  other.Show();
  plat::Pump();
  BattleF().Timer1.SetEnabled(false);
  G.PopupActive[0] = -1;
  G.PopupFrame[0] = 0;
  const uint32_t last = BattleF().LastStepTick;
  BattleF().Show();
  plat::Pump();
  EXPECT_EQ(G.PopupFrame[0], 1);
  EXPECT_EQ(BattleF().LastStepTick, last);
  EXPECT_EQ(BattleF().LoopStarted, -1);
}

TEST_F(BattleLoop, TheWindowShowsTheFieldAndHidesItsBackBufferAndSheets) {
  ShowBattle();
  std::vector<std::string> shown;
  for (const plat::Control* c : BattleF().Controls())
    if (c->visible) shown.push_back(c->Name());
  EXPECT_EQ(shown, (std::vector<std::string>{"Picture1", "Main"}));
  EXPECT_EQ(BattleF().ClientWidth(), 417);
  EXPECT_EQ(BattleF().ClientHeight(), 449);
  EXPECT_EQ(BattleF().Caption(), "Battle!!");
}

TEST_F(BattleLoop, StepsComeAtThePeriodOfTheEnemyCount) {
  struct Case {
    int enemies;
    uint32_t ticks;
  };
  // 11.5, 10.5, 8.5 and 7.5 ms become whole ticks: a step begins only once
  // that much time has passed.
  const Case cases[] = {{1, 12}, {2, 12}, {4, 11}, {5, 10}, {7, 9}, {8, 9}, {9, 8}, {10, 8}, {0, 12}, {200, 8}};
  ShowBattle();
  for (const Case& c : cases) {
    G.EnemyCount = static_cast<uint8_t>(c.enemies);
    StepStarts(1);  // the step that was due under the previous count
    const std::vector<uint32_t> starts = StepStarts(5);
    for (size_t i = 1; i < starts.size(); ++i)
      EXPECT_EQ(starts[i] - starts[i - 1], c.ticks) << c.enemies << " enemies, step " << i;
  }
}

TEST_F(BattleLoop, StepTimingKeepsWorkingAcrossTheTickWrap) {
  plat::HeadlessBackend::Options o;
  o.tickBase = 0xFFFFFFFFu - 25;
  Install(o);
  Fresh();
  ShowBattle();
  G.EnemyCount = 5;
  const std::vector<uint32_t> starts = StepStarts(8);
  ASSERT_GT(starts.front(), starts.back()) << "the run must cross the wrap";
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(static_cast<uint32_t>(starts[i] - starts[i - 1]), 10u);
}

TEST_F(BattleLoop, InputArrivingDuringTheWaitIsDispatchedOnlyByTheStepsPump) {
  std::vector<std::string> log;
  plat_test::LogForm other("Other", log);
  ShowBattle();
  G.EnemyCount = 1;
  other.Show();
  StepStarts(5);
  const double now = backend->NowMs();
  const double due = now + (12.0 - (plat::TickCount() - BattleF().LastStepTick));
  ASSERT_LT(now + 3, due) << "the key must come while the loop waits";
  double handled = -1;
  other.keyDown = [&](int) { handled = backend->NowMs(); };
  backend->InjectAt(now + 3, KeyDown('K'));
  plat::RunOneIteration();
  ASSERT_GE(handled, 0) << "the step's pump dispatched the key";
  EXPECT_GE(handled, due - 1) << "nothing is dispatched while the loop waits for the step";
}

TEST_F(BattleLoop, StopHoldsTheEnemiesForItsLengthThenRestartsTheirShots) {
  struct Case {
    uint8_t level;
    double elapsed;
    uint8_t enemyAi;
    uint8_t levelAfter;
    int16_t attackTickAfter;
  };
  const Case cases[] = {
      {1, 9.9, 255, 1, 7},  {1, 10.1, 255, 0, 0}, {2, 19.9, 255, 2, 7},
      {2, 20.1, 255, 0, 0}, {1, 30.0, 0, 1, 7},  // a paused enemy phase ends nothing
  };
  ShowBattle();
  for (const Case& c : cases) {
    G.EnemyCount = 3;
    for (int i = 0; i < 10; ++i) G.EnemyAttackTick[i] = 7;
    G.EnemyAiOn = c.enemyAi;
    G.StopLevel = c.level;
    G.StopStart = plat::Timer();
    Pass(c.elapsed);
    BattleF().LastAttackTickReset = plat::Timer();  // no zeroing by the frame timer meanwhile
    ASSERT_TRUE(BattleF().BT_TimerStep());
    EXPECT_EQ(G.StopLevel, c.levelAfter) << "level " << int(c.level) << " after " << c.elapsed << " s";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(G.EnemyAttackTick[i], c.attackTickAfter) << "slot " << i;
    EXPECT_EQ(G.EnemyAttackTick[3], 7) << "slots beyond EnemyCount are left alone";
  }
}

TEST_F(BattleLoop, EachSwitchGatesItsPhaseAndStopHoldsOnlyTheEnemies) {
  struct Case {
    const char* what;
    uint8_t enemyAi, heroShots, enemyShots;
    uint8_t stopLevel;
    bool enemyMoves, heroShotMoves, enemyShotMoves;
  };
  const Case cases[] = {
      {"all on", 255, 255, 255, 0, true, true, true},
      {"enemies off", 0, 255, 255, 0, false, true, true},
      {"hero shots off", 255, 0, 255, 0, true, false, true},
      {"enemy shots off", 255, 255, 0, 0, true, true, false},
      {"Stop", 255, 255, 255, 1, false, true, true},  // shots on their way keep moving
  };
  ShowBattle();
  for (const Case& c : cases) {
    G.HeroX = 188;
    G.HeroY = 204;
    G.EnemyCount = 1;
    battle_test::PutEnemy(0, 3, 50, 350);  // kind 3 moves every 8 steps
    G.EnemyMoveTick[0] = 7;                // the next step is its move
    G.MaxShots = 1;
    battle_test::PutHeroShot(0, 4, 300, 300);
    battle_test::PutEnemyShot(0, 7, 20, 120);
    G.EnemyAiOn = c.enemyAi;
    G.HeroShotsOn = c.heroShots;
    G.EnemyShotsOn = c.enemyShots;
    G.StopLevel = c.stopLevel;
    G.StopStart = plat::Timer();
    ASSERT_TRUE(BattleF().BT_TimerStep());
    EXPECT_EQ(G.EnemyX[0] != 50 || G.EnemyY[0] != 350, c.enemyMoves) << c.what;
    EXPECT_EQ(G.ShotY[0] != 300, c.heroShotMoves) << c.what;
    EXPECT_EQ(G.EnemyShotX[0] != 20, c.enemyShotMoves) << c.what;
  }
}

TEST_F(BattleLoop, TimedLockFreesTheKeysJustAfterItsLengthUnlessPausedAgain) {
  ShowBattle();
  G.EnemyCount = 5;
  G.InputLocked = -1;
  G.TimedLockArmed = -1;
  G.TimedLockSeconds = 3;
  G.TimedLockStart = plat::Timer();
  const double start = backend->NowMs();
  while (G.InputLocked == -1) {
    plat::RunOneIteration();
    ASSERT_LT(backend->NowMs() - start, 5000) << "the lock never ended";
  }
  const double lasted = backend->NowMs() - start;
  EXPECT_GT(lasted, 3000);
  EXPECT_LT(lasted, 3030);
  EXPECT_EQ(G.TimedLockArmed, 0);

  game::BattlePause();  // e.g. the item window opened after the lock ended
  for (int i = 0; i < 500; ++i) plat::RunOneIteration();
  EXPECT_EQ(G.InputLocked, -1) << "a pause keeps the keys locked";
  game::BattleResume();
  EXPECT_EQ(G.InputLocked, 0);
  EXPECT_EQ(G.EnemyAiOn, 255);
  EXPECT_EQ(G.HeroShotsOn, 255);
  EXPECT_EQ(G.EnemyShotsOn, 255);
}

class AttackSeal : public BattleLoop {
 protected:
  void SetUp() override {
    BattleLoop::SetUp();
    ShowBattle();
    game::BattlePause();  // the seal acts while the phases are paused too
    G.HeroX = 188;
    G.HeroY = 204;
    G.EnemyCount = 3;
    G.SealActive = -1;
    G.SealDurability = 10;
  }
  void Enemy(int slot, int dx, int dy) { battle_test::PutEnemy(slot, 1, G.HeroX + dx, G.HeroY + dy); }
  // An enemy shot whose corner is (dx, dy) from the seal's shot centre.
  void Shot(int slot, int dx, int dy) {
    battle_test::PutEnemyShot(slot, 3, G.HeroX + 15 + dx, G.HeroY + 15 + dy);
    G.EnemyShotTick[slot] = 4;
  }
};

TEST_F(AttackSeal, StrikesTheFirstEnemyWithinItsReachOncePerStep) {
  struct Case {
    int durability;
    int dx, dy;  // distance of the enemy's corner from the hero's
    bool struck;
  };
  const Case cases[] = {
      {10, 81, 108, true},   // 135 pixels: 10 d + 35
      {10, 0, -136, false},  // one pixel too far
      {7, 105, 0, true},     // three strikes later the reach is 105
      {7, -106, 0, false},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 10; ++i) G.EnemyAlive[i] = 0;
    G.SealActive = -1;
    G.SealDurability = static_cast<uint8_t>(c.durability);
    G.InfoMessage.clear();
    Enemy(1, c.dx, c.dy);
    Enemy(2, c.dx, c.dy);  // a second one in reach waits for the next step
    StepAfter(0);
    const int left = c.struck ? c.durability - 1 : c.durability;
    EXPECT_EQ(G.SealDurability, left) << c.dx << "," << c.dy;
    EXPECT_EQ(G.InfoMessage, c.struck ? "アタックシールの耐久力：" + std::to_string(left) + "/10" : "");
  }
}

TEST_F(AttackSeal, BlocksOneShotWithinItsReachAndFreesTheSlot) {
  Shot(4, 0, 126);   // beyond 10 d + 25
  Shot(7, -75, 100);  // 125: blocked
  Shot(9, 0, 10);    // also in reach, but one shot per step
  StepAfter(0);
  EXPECT_EQ(G.EnemyShotDir[4], 3);
  EXPECT_EQ(G.EnemyShotDir[7], 0);
  EXPECT_EQ(G.EnemyShotTick[7], 0);
  EXPECT_EQ(G.EnemyShotDir[9], 3);
  EXPECT_EQ(G.SealDurability, 9);
  EXPECT_EQ(G.InfoMessage, "アタックシールの耐久力：9/10");
}

TEST_F(AttackSeal, TheLastStrikeEndsItAndTheShotCheckStillRunsAtRadius25) {
  G.SealDurability = 1;
  Enemy(0, 30, 0);
  Shot(2, 20, 15);  // 25 pixels
  StepAfter(0);
  EXPECT_EQ(G.SealActive, 0);
  EXPECT_EQ(G.SealDurability, 0) << "the durability never goes below 0";
  EXPECT_EQ(G.EnemyShotDir[2], 0) << "the spent seal still blocked a shot in the same step";
  EXPECT_EQ(G.InfoMessage, "アタックシールの効果が切れた！");
  EXPECT_FLOAT_EQ(G.InfoMessageTime, plat::Timer());

  Shot(2, 0, 0);
  StepAfter(0);
  EXPECT_EQ(G.EnemyShotDir[2], 3) << "an ended seal checks nothing";
}

class FrameTimer : public BattleDesk {};

TEST_F(FrameTimer, SteadiaHealsEveryThirdOfASecondUpToTheMaximum) {
  struct Case {
    uint8_t level;
    long hp, hpM;
    bool visible, magicPending;
    long hpAfter;
  };
  const Case cases[] = {
      {2, 50, 100, true, false, 62},  // 4 heals of 3 in one second
      {1, 50, 100, true, false, 54},
      {2, 98, 100, true, false, 100},  // never above HpM
      {2, 50, 100, false, false, 50},  // not while the window is hidden
      {2, 50, 100, true, true, 50},    // nor while a spell waits for its target
  };
  for (const Case& c : cases) {
    Fresh();
    game::Stats().SetValue(game::Stat::HpM, c.hpM);
    game::Stats().SetValue(game::Stat::Hp, c.hp);
    if (c.visible) ShowBattle();
    G.MagicPending = c.magicPending ? -1 : 0;
    G.SteadiaLevel = c.level;
    G.SteadiaStart = plat::Timer();
    plat::WaitPumping(1.1);
    EXPECT_EQ(game::Stats().Value(game::Stat::Hp), c.hpAfter) << "level " << int(c.level) << " from " << c.hp;
  }
}

TEST_F(FrameTimer, SteadiaEndsAfterThirtySeconds) {
  game::Stats().SetValue(game::Stat::HpM, 500);
  game::Stats().SetValue(game::Stat::Hp, 100);
  ShowBattle();
  G.SteadiaLevel = 2;
  G.SteadiaStart = plat::Timer() - 29.0f;
  plat::WaitPumping(0.9);
  EXPECT_EQ(G.SteadiaLevel, 2);
  const long hp = game::Stats().Value(game::Stat::Hp);
  EXPECT_GE(hp, 109) << "still healing in its thirtieth second";
  plat::WaitPumping(0.2);
  EXPECT_EQ(G.SteadiaLevel, 0);
  plat::WaitPumping(1.0);
  EXPECT_LE(game::Stats().Value(game::Stat::Hp), hp + 3);
}

TEST_F(FrameTimer, ZeroesTheMoveCountersEveryFiveSecondsAndTheShotCountersEveryTen) {
  ShowBattle();
  plat::WaitPumping(0.1);  // the first tick resets both from the start of the run
  G.EnemyCount = 2;
  for (int i = 0; i < 10; ++i) G.EnemyMoveTick[i] = G.EnemyAttackTick[i] = 9;
  plat::WaitPumping(4.8);
  EXPECT_EQ(G.EnemyMoveTick[0], 9);
  plat::WaitPumping(0.3);
  EXPECT_EQ(G.EnemyMoveTick[0], 0);
  EXPECT_EQ(G.EnemyMoveTick[1], 0);
  EXPECT_EQ(G.EnemyMoveTick[2], 9) << "only the slots of the battle";
  EXPECT_EQ(G.EnemyAttackTick[0], 9);
  plat::WaitPumping(5.0);
  EXPECT_EQ(G.EnemyAttackTick[0], 0);
  EXPECT_EQ(G.EnemyAttackTick[1], 0);
  EXPECT_EQ(G.EnemyAttackTick[2], 9);
}

}  // namespace
