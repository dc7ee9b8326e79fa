// Filling the battle tables when a battle starts: the ordinary enemies, the
// boss and the obstacles. SetUpEnemies, SetUpBoss and ChooseBattleObstacles
// work on the game state with the program's one generator; the templates
// below them work on any record that holds the battle members by their names,
// drawing every random number from `random`.
#pragma once

#include <string>

#include "battle/enemy_tables.h"
#include "platform/vb.h"
#include "state/level_table.h"

namespace game {

inline constexpr int kEnemySlots = 10;
inline constexpr int kObstacleSlots = 5;

// SetUpEnemies — fills enemy slots 0 to G.EnemyCount - 1 for G.EnemyLevel.
void SetUpEnemies();
// SetUpBoss — fills slot 0 with the boss G.BossNo, made from the hero's
// statistics where it needs them; G.EnemyCount := 1.
void SetUpBoss();
// The first part of placing the obstacles: G.ObstacleCount and the slots'
// kinds and places for G.InDungeon and G.BattleTerrain. The battle window
// draws them onto the field afterwards.
void ChooseBattleObstacles();

inline long RoundEven(double x) { return static_cast<long>(plat::RoundHalfEven(x)); }
inline long IntPart(double x) { return static_cast<long>(plat::Int(x)); }

// The kind an ordinary enemy gets at `enemyLevel` with the random number r:
// one of the five kinds from level - 4 to level, none below 1.
inline int RollEnemyKind(int enemyLevel, double r) {
  const long kind = IntPart(4.99999 * r + enemyLevel - 4);
  return kind <= 0 ? 1 : static_cast<int>(kind);
}

// The obstacle kind of a battle: 1 rock, 2 tree, 3 cactus.
inline int ObstacleKindFor(int inDungeon, int battleTerrain) {
  if (inDungeon == 1) return 1;
  if (battleTerrain == 1) return 2;
  if (battleTerrain == 2) return 3;
  return 1;
}

// Ordinary enemies in slots 0 to EnemyCount - 1, rolled again as a whole
// until none overlaps the hero's start box.
template <class State>
void SetUpEnemiesIn(State& st, const RandomSource& random) {
  const int count = st.EnemyCount;
  if (count > kEnemySlots) plat::Raise(plat::kSubscript);
  for (;;) {
    for (int i = 0; i < count; ++i) {
      st.EnemyX[i] = RoundEven((kFieldW - kSpriteSize) * random());
      st.EnemyY[i] = RoundEven((kFieldH - kSpriteSize) * random());
      st.EnemyAlive[i] = -1;
      const int kind = RollEnemyKind(st.EnemyLevel, random());
      st.EnemyKind[i] = kind;
      const EnemyKindRow& row = EnemyKindStatsRow(kind);
      st.EnemyHp[i] = row.hp;
      st.EnemyAttack[i] = row.attack;
      st.EnemyName[i] = row.name;
      st.EnemyExp[i] = row.experience;
      st.EnemyHpMax[i] = st.EnemyHp[i];
    }
    bool overlap = false;
    for (int i = 0; i < count && !overlap; ++i) overlap = OverlapsHeroStart(st.EnemyX[i], st.EnemyY[i]);
    if (!overlap) return;
    for (int i = 0; i < kEnemySlots; ++i) st.EnemyAlive[i] = 0;
  }
}

// The boss of BossNo in slot 0 (EnemyCount 1), placed again until it does not
// overlap the hero's start box; the diamond (4) has its fixed place.
// `hero` holds the hero's attack, defence and maximum hit points.
template <class State>
void SetUpBossIn(State& st, const HeroBasis& hero, const RandomSource& random) {
  const BossRow* row = BossRowOf(st.BossNo);
  if (row == nullptr) return;
  const BossStatistics stats = BossStats(st.BossNo, st.QuizPower, hero);
  for (;;) {
    switch (row->start) {
      case BossStart::Random:
        st.EnemyX[0] = RoundEven((kFieldW - kSpriteSize) * random());
        st.EnemyY[0] = RoundEven((kFieldH - kSpriteSize) * random());
        break;
      case BossStart::TopCentre:
        st.EnemyX[0] = IntPart(kFieldW / 2.0 - 20);
        st.EnemyY[0] = 0;
        break;
      case BossStart::CentreColumn:
        st.EnemyX[0] = IntPart(kFieldW / 2.0 - 20);
        st.EnemyY[0] = RoundEven((kFieldH - kSpriteSize) * random());
        break;
    }
    st.EnemyAlive[0] = -1;
    st.EnemyCount = 1;
    st.EnemyHp[0] = stats.hp;
    st.EnemyAttack[0] = stats.attack;
    st.EnemyName[0] = row->name;
    st.EnemyExp[0] = row->experience;
    st.EnemyHpMax[0] = st.EnemyHp[0];
    if (row->start == BossStart::TopCentre) return;
    if (!OverlapsHeroStart(st.EnemyX[0], st.EnemyY[0])) return;
  }
}

// The choosing part of the obstacle set-up: count, kinds and places, rolled
// again as a whole until none overlaps the hero's start box. Drawing them
// onto the field is the battle window's.
template <class State>
void ChooseBattleObstaclesIn(State& st, const RandomSource& random) {
  const int kind = ObstacleKindFor(st.InDungeon, st.BattleTerrain);
  for (;;) {
    const int count = static_cast<int>(IntPart(4.99999 * random())) + 1;
    st.ObstacleCount = count;
    for (int i = 0; i < count; ++i) {
      st.ObstacleW[i] = kSpriteSize;
      st.ObstacleH[i] = kSpriteSize;
      st.ObstacleX[i] = IntPart((kFieldW - kSpriteSize) * random());
      st.ObstacleY[i] = IntPart((kFieldH - kSpriteSize) * random());
      st.ObstacleKind[i] = kind;
    }
    bool overlap = false;
    for (int i = 0; i < count && !overlap; ++i)
      overlap = OverlapsHeroStart(st.ObstacleX[i], st.ObstacleY[i], st.ObstacleW[i], st.ObstacleH[i]);
    if (!overlap) return;
  }
}

}  // namespace game
