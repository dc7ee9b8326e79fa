/*
 * Checks the enemy and boss tables and the set-up of a battle: who stands where, with which
 * statistics, and which obstacles lie between them. The functions ending in In work on whatever
 * record they are given, so their tests pass a local BattleRecord together with a scripted
 * RandomSequence. The order of the scripted numbers is part of what is tested, because each draw
 * feeds the next x, y, kind or count, and Drawn() reveals an extra or missing draw. The fixture at
 * the end runs the entry points without arguments, which take their input from G, Stats() and the
 * installed random source.
 */
#include "battle/battle_setup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/enemy_tables.h"
#include "battle/random_sequence.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace game {
namespace {

using testing::RandomSequence;

// The battle members of the game state, by their names and sizes.
struct BattleRecord {
  std::uint8_t EnemyCount = 0;
  std::uint8_t EnemyLevel = 1;
  // Ten slots, indexed from 0. The flags in EnemyAlive follow the Visual Basic convention, -1 for
  // true and 0 for false, which is why the tests compare with -1.
  std::int16_t EnemyX[10] = {}, EnemyY[10] = {}, EnemyAlive[10] = {}, EnemyKind[10] = {};
  std::string EnemyName[10];
  std::int32_t EnemyHp[10] = {}, EnemyHpMax[10] = {};
  std::int16_t EnemyAttack[10] = {}, EnemyExp[10] = {};
  std::uint8_t BossNo = 0, QuizPower = 0, InDungeon = 0, BattleTerrain = 0;
  std::uint8_t ObstacleCount = 0, ObstacleW[5] = {}, ObstacleH[5] = {};
  std::int16_t ObstacleX[5] = {}, ObstacleY[5] = {}, ObstacleKind[5] = {};
};

TEST(EnemyTables, KindRows) {
  struct Row { int kind; const char* name; long hp; int attack, exp, move; bool shoots; int delay, power, interval; };
  // These rows include every kind that shoots (5, 7, 10 and 15), which the count of four further
  // down confirms. A kind that does not shoot has zero for delay, power and interval.
  const std::vector<Row> rows = {
      {1, "不作リンゴ", 7, 3, 1, 24, false, 0, 0, 0},
      {5, "スティルマッシュ", 142, 14, 13, 32767, true, 90, 34, 3},
      {7, "グレープス", 312, 37, 29, 15, true, 79, 53, 6},
      {10, "デスイカ", 800, 184, 55, 12, true, 37, 48, 4},
      {14, "ヴァイオレントウォーム", 2111, 353, 102, 4, false, 0, 0, 0},
      {15, "火炎百足", 2541, 402, 119, 20, true, 31, 65, 3}};
  for (const Row& r : rows) {
    const EnemyKindRow* k = EnemyKind(r.kind);
    // Stops the test on a missing row, as the lines after it dereference the pointer.
    ASSERT_NE(k, nullptr) << r.kind;
    EXPECT_STREQ(k->name, r.name);
    EXPECT_EQ(k->hp, r.hp);
    EXPECT_EQ(k->attack, r.attack);
    EXPECT_EQ(k->experience, r.exp);
    EXPECT_EQ(k->moveDelay, r.move);
    EXPECT_EQ(EnemyMoveDelay(r.kind), r.move);
    EXPECT_EQ(k->shoots, r.shoots) << r.kind;
    EXPECT_EQ(k->attackDelay, r.delay);
    EXPECT_EQ(k->shotPower, r.power);
    EXPECT_EQ(k->shotInterval, r.interval);
  }
  int shooters = 0;
  for (int kind = 1; kind <= kEnemyKindCount; ++kind) shooters += EnemyKind(kind)->shoots ? 1 : 0;
  EXPECT_EQ(shooters, 4);
  // Kinds count from 1 and the table ends at 15, so the numbers on either side of it give a null
  // pointer that callers have to expect.
  EXPECT_EQ(EnemyKind(0), nullptr);
  EXPECT_EQ(EnemyKind(16), nullptr);
  // Kinds above 15 have no table row, yet EnemyMoveDelay still answers for them with delays of
  // their own.
  const std::vector<std::pair<int, int>> moves = {{16, 11}, {17, 8}, {18, 9}, {19, 13}, {20, 5}, {23, 5}};
  for (const auto& [kind, delay] : moves) EXPECT_EQ(EnemyMoveDelay(kind), delay) << kind;
  EXPECT_EQ(EnemySheetColumn(7), 1);
  EXPECT_EQ(EnemySheetRow(7), 1);
  EXPECT_EQ(EnemySheetRow(20), 3);
}

TEST(EnemyTables, StartBoxEdges) {
  struct Case { double x, y; bool overlaps; };
  // The hero starts at (188, 204). The box is not symmetric: x overlaps from 149 to 228, which is
  // 39 to the left but 40 to the right, and y likewise from 165 to 244. Both axes must be inside,
  // so (148, 200) is already clear.
  const std::vector<Case> cases = {
      {149, 165, true}, {228, 244, true}, {188, 204, true},
      {148, 200, false}, {229, 200, false}, {200, 164, false}, {200, 245, false}, {0, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(OverlapsHeroStart(c.x, c.y), c.overlaps) << c.x << "," << c.y;
}

TEST(EnemyTables, BossStatistics) {
  struct Case { int boss; int quiz; HeroBasis hero; long hp, attack, shot; };
  // Boss 3 weakens as the quiz value rises: at 70 of 140 half the bonus is left, giving 1250 +
  // 3000 = 4250 hit points and 10 + 50 = 60 attack. Boss 5 mirrors the hero: both rows fit 80
  // times the first number for hit points (37 x 80 = 2960), and the second number plus a twentieth
  // of the third for attack and shot alike. Fractions are cut off, not rounded, so 43.95 becomes
  // 43.
  const std::vector<Case> cases = {
      {0, 0, {}, 470, 25, 21},
      {2, 90, {}, 2800, 87, 71},
      {3, 0, {}, 5500, 70, 0},
      {3, 70, {}, 4250, 60, 0},
      {3, 140, {}, 3000, 50, 0},
      {3, 1, {}, 5482, 69, 0},  // 139/140 x 2500 + 3000 = 5482.14, x 20 + 50 = 69.86
      {4, 0, {}, 8000, 1, 0},
      {5, 0, {200, 150, 2000}, 16000, 250, 250},
      {5, 0, {37, 21, 459}, 2960, 43, 43},  // 21 + 22.95
  };
  for (const Case& c : cases) {
    const BossStatistics s = BossStats(c.boss, c.quiz, c.hero);
    EXPECT_EQ(s.hp, c.hp) << c.boss << "/" << c.quiz;
    EXPECT_EQ(s.attack, c.attack) << c.boss << "/" << c.quiz;
    EXPECT_EQ(s.shotPower, c.shot) << c.boss;
  }
  EXPECT_STREQ(BossRowOf(3)->name, "地走りトカゲ");
  EXPECT_STREQ(BossRowOf(5)->name, "グロイス");
  EXPECT_EQ(BossRowOf(1)->experience, 450);
  EXPECT_EQ(BossRowOf(6), nullptr);
}

TEST(BattleSetUp, EnemyKindWindow) {
  struct Case { int level; double r; int kind; };
  // The results fit Int(5r + level - 4), raised to at least 1, a window of five kinds ending at
  // the level. At level 3, r = 0.59 gives Int(1.95) = 1 and 0.61 gives Int(2.05) = 2, while r = 0
  // would give -1 and is lifted to 1. Level 16 shows that the result is not capped at the last
  // table row.
  const std::vector<Case> cases = {
      {1, 0.9999, 1}, {3, 0.0, 1}, {3, 0.59, 1}, {3, 0.61, 2}, {3, 0.9999, 3},
      {15, 0.0, 11}, {15, 0.9999, 15}, {15, 0.5, 13}, {16, 0.9999, 16}};
  for (const Case& c : cases) EXPECT_EQ(RollEnemyKind(c.level, c.r), c.kind) << c.level << " r " << c.r;
}

TEST(BattleSetUp, EnemiesAtLevelOne) {
  BattleRecord st;
  st.EnemyCount = 3;
  st.EnemyLevel = 1;
  // (x, y, kind) per slot; x = 377 r and y = 409 r rounded halves to even.
  RandomSequence seq({0.0, 0.0, 0.9, 0.5, 0.99, 0.3, 1.5 / 377, 2.5 / 409, 0.7});
  SetUpEnemiesIn(st, seq.Source());
  EXPECT_EQ(seq.Drawn(), 9u);
  // Slot 1 gets 188.5 and slot 2 gets 1.5 and 2.5; halves go to the even neighbour, hence 188, 2
  // and 2. Rounding halves up would give 189 and 3.
  const std::int16_t xs[3] = {0, 188, 2}, ys[3] = {0, 405, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(st.EnemyX[i], xs[i]) << i;
    EXPECT_EQ(st.EnemyY[i], ys[i]) << i;
    EXPECT_EQ(st.EnemyAlive[i], -1);
    EXPECT_EQ(st.EnemyKind[i], 1);
    EXPECT_EQ(st.EnemyName[i], "不作リンゴ");
    EXPECT_EQ(st.EnemyHp[i], 7);
    EXPECT_EQ(st.EnemyHpMax[i], 7);
    EXPECT_EQ(st.EnemyAttack[i], 3);
    EXPECT_EQ(st.EnemyExp[i], 1);
  }
  EXPECT_EQ(st.EnemyAlive[3], 0);
}

TEST(BattleSetUp, EnemiesAtLevelFifteenRollAgainOverTheHero) {
  BattleRecord st;
  st.EnemyCount = 2;
  st.EnemyLevel = 15;
  st.EnemyAlive[7] = -1;  // left over from an earlier battle
  st.EnemyHpMax[1] = 999;
  // First roll: slot 1 lands on the hero (x 200, y 200), so both are rolled again.
  const double onHero = 200.0 / 377, onHeroY = 200.0 / 409;
  RandomSequence seq({0.1, 0.1, 0.0, onHero, onHeroY, 0.9999,  // rolled away
                      0.9, 0.1, 0.9999, 0.1, 0.9, 0.0});
  SetUpEnemiesIn(st, seq.Source());
  // Six draws per pass: one overlapping enemy discards the whole group, including slot 0, which
  // was clear, and the kinds already drawn.
  EXPECT_EQ(seq.Drawn(), 12u);
  EXPECT_EQ(st.EnemyAlive[7], 0);  // all ten flags were cleared before the roll again
  EXPECT_EQ(st.EnemyX[0], 339);
  EXPECT_EQ(st.EnemyY[0], 41);
  EXPECT_EQ(st.EnemyKind[0], 15);
  EXPECT_EQ(st.EnemyName[0], "火炎百足");
  EXPECT_EQ(st.EnemyHp[0], 2541);
  EXPECT_EQ(st.EnemyAttack[0], 402);
  EXPECT_EQ(st.EnemyExp[0], 119);
  EXPECT_EQ(st.EnemyKind[1], 11);
  EXPECT_EQ(st.EnemyName[1], "ナッスビー");
  EXPECT_EQ(st.EnemyHpMax[1], 1019);
  EXPECT_EQ(st.EnemyAlive[0], -1);
  EXPECT_EQ(st.EnemyAlive[1], -1);
}

TEST(BattleSetUp, KindsBeyondTheTableGetTheStrongestRow) {
  BattleRecord st;
  st.EnemyCount = 1;
  st.EnemyLevel = 20;
  RandomSequence seq({0.0, 0.0, 0.9999});
  SetUpEnemiesIn(st, seq.Source());
  // The slot keeps the rolled kind 20, Int(4.9995 + 16), and only the statistics and name are
  // borrowed from row 15. Move delays therefore still depend on the real kind.
  EXPECT_EQ(st.EnemyKind[0], 20);
  EXPECT_EQ(st.EnemyHp[0], 2541);
  EXPECT_EQ(st.EnemyName[0], "火炎百足");
}

TEST(BattleSetUp, MoreEnemiesThanSlotsIsASubscriptError) {
  BattleRecord st;
  st.EnemyCount = 11;
  RandomSequence seq({});
  // Eleven enemies do not fit the ten slots. The error comes before any random number is used, as
  // the empty sequence and the count of zero show.
  EXPECT_THROW(SetUpEnemiesIn(st, seq.Source()), plat::VbError);
  EXPECT_EQ(seq.Drawn(), 0u);
}

TEST(BattleSetUp, BossPlacement) {
  HeroBasis hero{200, 150, 2000};
  {
    BattleRecord st;
    st.BossNo = 3;
    st.QuizPower = 70;
    st.EnemyCount = 7;
    // Boss 3 draws x and y as a pair and repeats both while he overlaps the hero: 0.5 and 0.5 give
    // (188, 204), then 0.0 and 0.9999 give (0, 409).
    RandomSequence seq({0.5, 0.5, 0.0, 0.9999});  // first place is on the hero
    SetUpBossIn(st, hero, seq.Source());
    EXPECT_EQ(seq.Drawn(), 4u);
    // A boss fights alone, so the count of 7 left in the record is overwritten.
    EXPECT_EQ(st.EnemyCount, 1);
    EXPECT_EQ(st.EnemyX[0], 0);
    EXPECT_EQ(st.EnemyY[0], 409);
    EXPECT_EQ(st.EnemyHp[0], 4250);
    EXPECT_EQ(st.EnemyHpMax[0], 4250);
    EXPECT_EQ(st.EnemyAttack[0], 60);
    EXPECT_EQ(st.EnemyExp[0], 1200);
    EXPECT_EQ(st.EnemyName[0], "地走りトカゲ");
    EXPECT_EQ(st.EnemyAlive[0], -1);
  }
  {
    BattleRecord st;
    st.BossNo = 4;
    RandomSequence seq({});
    SetUpBossIn(st, hero, seq.Source());
    // Boss 4 has a fixed place at the top centre and uses no random numbers.
    EXPECT_EQ(seq.Drawn(), 0u);
    EXPECT_EQ(st.EnemyX[0], 188);
    EXPECT_EQ(st.EnemyY[0], 0);
    EXPECT_EQ(st.EnemyHp[0], 8000);
  }
  {
    BattleRecord st;
    st.BossNo = 5;
    // y 204 is beside the hero, 164 above him.
    RandomSequence seq({204.0 / 409, 164.0 / 409});
    SetUpBossIn(st, hero, seq.Source());
    // For boss 5 x stays at 188 and only y is drawn, one number per try. 204 overlaps the hero,
    // and 164 is the first value above the box that begins at 165.
    EXPECT_EQ(seq.Drawn(), 2u);
    EXPECT_EQ(st.EnemyX[0], 188);
    EXPECT_EQ(st.EnemyY[0], 164);
    EXPECT_EQ(st.EnemyHp[0], 16000);
    EXPECT_EQ(st.EnemyAttack[0], 250);
    EXPECT_EQ(st.EnemyExp[0], 0);
  }
}

TEST(BattleSetUp, ObstaclesByPlace) {
  struct Case { int inDungeon, terrain, kind; };
  // Inside a dungeon the kind is 1 whatever the terrain says, as the first case shows with terrain
  // 2. Outside, terrains 1 and 2 have kinds of their own, and 0 and 3 share kind 1.
  const std::vector<Case> cases = {{1, 2, 1}, {0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 1}};
  for (const Case& c : cases) {
    BattleRecord st;
    st.InDungeon = c.inDungeon;
    st.BattleTerrain = c.terrain;
    // Two obstacles, the second on the hero; then three clear of him.
    RandomSequence seq({0.3, 0.0, 0.0, 0.5, 0.5,
                        0.5, 0.9999, 0.9999, 0.0, 0.9999, 0.1, 0.1});
    ChooseBattleObstaclesIn(st, seq.Source());
    // The number of obstacles is drawn first, then x and y for each: 1 + 4 draws for the rejected
    // pair, 1 + 6 for the three that stay. A repeat thus draws the count again too.
    EXPECT_EQ(seq.Drawn(), 12u);
    ASSERT_EQ(st.ObstacleCount, 3);
    // Obstacle places are cut off where enemy places are rounded: 0.9999 x 377 = 376.96 gives 376
    // here, but 377 for an enemy.
    const std::int16_t xs[3] = {376, 0, 37}, ys[3] = {408, 408, 40};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(st.ObstacleX[i], xs[i]) << i;
      EXPECT_EQ(st.ObstacleY[i], ys[i]) << i;
      EXPECT_EQ(st.ObstacleW[i], 40);
      EXPECT_EQ(st.ObstacleH[i], 40);
      EXPECT_EQ(st.ObstacleKind[i], c.kind) << c.inDungeon << "/" << c.terrain;
    }
  }
}

// The game's own entry points work on the game state, the hero's store and
// the program's generator.
class BattleSetUpOnState : public ::testing::Test {
 protected:
  void TearDown() override {
    // The source draws from a sequence local to the test body, which is gone by the time TearDown
    // runs, so it must not stay installed. Resetting G keeps one test's battle out of the next.
    plat::SetRandomSource({});
    G = GameState{};
  }
};

TEST_F(BattleSetUpOnState, FinalBossFromTheHerosStore) {
  HeroStats& hero = Stats();
  // These are the three numbers of HeroBasis, here read from the store: Kou 200, Bou 150 and HpM
  // 2000 lead to the same 16000 and 250 as in the table test.
  hero.SetValue(Stat::HpM, 2000);
  hero.SetValue(Stat::Kou, 200);
  hero.SetValue(Stat::Bou, 150);
  RandomSequence seq({0.9999});
  plat::SetRandomSource(seq.Source());
  G.BossNo = 5;
  G.EnemyCount = 6;
  SetUpBoss();
  EXPECT_EQ(G.EnemyCount, 1);
  EXPECT_EQ(G.EnemyHp[0], 16000);
  EXPECT_EQ(G.EnemyAttack[0], 250);
  EXPECT_EQ(G.EnemyX[0], 188);
  EXPECT_EQ(G.EnemyY[0], 409);
}

TEST_F(BattleSetUpOnState, EnemiesAndObstaclesInTheState) {
  RandomSequence seq({0.0, 0.0, 0.0, 0.9999, 0.9999, 0.9999,  // two enemies at level 5
                      0.0, 0.5, 0.9999});                       // one cactus
  plat::SetRandomSource(seq.Source());
  G.EnemyCount = 2;
  G.EnemyLevel = 5;
  SetUpEnemies();
  EXPECT_EQ(G.EnemyKind[0], 1);
  EXPECT_EQ(G.EnemyKind[1], 5);
  EXPECT_EQ(G.EnemyName[1], "スティルマッシュ");
  EXPECT_EQ(G.EnemyX[1], 377);
  EXPECT_EQ(G.EnemyY[1], 409);
  G.BattleTerrain = 2;
  ChooseBattleObstacles();
  EXPECT_EQ(G.ObstacleCount, 1);
  EXPECT_EQ(G.ObstacleKind[0], 3);
  EXPECT_EQ(G.ObstacleX[0], 188);
  EXPECT_EQ(G.ObstacleY[0], 408);
  // Both entry points draw from the one installed source in turn: six numbers for the two enemies,
  // then three for the obstacle.
  EXPECT_EQ(seq.Drawn(), 9u);
}

}  // namespace
}  // namespace game
