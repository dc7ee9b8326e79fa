/*
 * Advances the hero's shots by one battle-loop step in three passes over the slots: travel, hits
 * on enemies, hits on obstacles. A slot is in flight while its ShotDir is not 0, so a shot freed
 * in one pass is ignored by the next. Because enemies come before obstacles, a shot overlapping
 * both hurts the enemy.
 */
#include "battle/hero_shots.h"

#include <algorithm>

#include "battle/battle_f.h"
#include "battle/battle_geometry.h"
#include "battle/enemy_tables.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"

namespace game {
namespace {

void FreeShot(int q) {
  G.ShotDir[q] = 0;
  G.ShotAge[q] = 0;
}

// The hit spark straight onto the visible field.
void Spark(int x, int y) {
  BattleFWindow& w = BattleF();
  // The right half of the picture is ORed in, then the left half is ANDed over it. The field shows
  // through where the right half is black and the left half white.
  w.Main.surface.BitBlt(x, y, 20, 20, w.BashiPic.surface, 20, 0, plat::Rop::SrcPaint);
  w.Main.surface.BitBlt(x, y, 20, 20, w.BashiPic.surface, 0, 0, plat::Rop::SrcAnd);
}

// Only the middle 20 by 20 pixels of the enemy count: at EnemyX 100 the shot must touch 110 to
// 130.
bool ShotOnEnemy(int q, int e) {
  const int x = G.ShotX[q], y = G.ShotY[q];
  return G.EnemyX[e] + 30 >= x && x + kShotSize >= G.EnemyX[e] + 10 && G.EnemyY[e] + 30 >= y &&
         y + kShotSize >= G.EnemyY[e] + 10;
}

bool ShotOnObstacle(int q, int o) {
  const int x = G.ShotX[q], y = G.ShotY[q];
  return x + kShotSize >= G.ObstacleX[o] && G.ObstacleX[o] + G.ObstacleW[o] >= x &&
         y + kShotSize >= G.ObstacleY[o] && G.ObstacleY[o] + G.ObstacleH[o] >= y;
}

}  // namespace

// Level 1 gives 7 steps, level 6 gives 12, level 7 gives 14 and level 30 gives 60. Levels below 1
// count as 1.
int ShotRange(long lv) {
  if (lv > 30) return 0;
  if (lv >= 7) return static_cast<int>(2 * lv);
  return static_cast<int>(std::max(lv, 1L) + 6);
}

void HeroShotPhase() {
  const int slots = std::min<int>(G.MaxShots, 50);
  const HeroStats& stats = Stats();
  const int range = ShotRange(stats.Value(Stat::Lv));
  for (int q = 0; q < slots; ++q) {
    if (G.ShotDir[q] == 0) continue;
    G.ShotAge[q] = plat::CheckedInt16(G.ShotAge[q] + 1);
    switch (G.ShotDir[q]) {
      case 1: G.ShotY[q] = plat::CheckedInt16(G.ShotY[q] + 10); break;
      case 2: G.ShotX[q] = plat::CheckedInt16(G.ShotX[q] - 10); break;
      case 3: G.ShotX[q] = plat::CheckedInt16(G.ShotX[q] + 10); break;
      case 4: G.ShotY[q] = plat::CheckedInt16(G.ShotY[q] - 10); break;
      default: break;
    }
    // The age is at least 1 here, so a range of 0 never matches. At level 1 a shot is freed in its
    // seventh step before the hit passes, which leaves six steps in which it can hit.
    if (G.ShotAge[q] == range) FreeShot(q);
    const int x = G.ShotX[q], y = G.ShotY[q];
    if (x < -9 || x >= kFieldW || y < -9 || y >= kFieldH) FreeShot(q);
  }
  for (int q = 0; q < slots; ++q) {
    // The test of ShotDir ends the search once the shot is freed, so one shot hurts one enemy.
    for (int e = 0; e < std::min<int>(G.EnemyCount, 10) && G.ShotDir[q] != 0; ++e) {
      if (!IsSet(G.EnemyAlive[e]) || !ShotOnEnemy(q, e)) continue;
      const double lv = static_cast<double>(stats.Value(Stat::Lv));
      double damage;
      // The roll gives 0 to 100, and 0, about one chance in 101, is the critical hit.
      if (static_cast<int>(plat::Int(100.99999 * plat::Rnd())) != 0) {
        // A whole number from 0 to the level is taken off: power 40 at level 5 does 35 to 40.
        damage = G.ShotPower[q] - plat::Int((lv + 0.99999) * plat::Rnd());
      } else {
        // A critical hit: twice the attack, and the field flashes light green.
        damage = 2.0 * static_cast<double>(stats.Value(Stat::Kou)) - (lv + 0.99999) * plat::Rnd();
        BattleFWindow& w = BattleF();
        w.Main.surface.drawMode = plat::MixMode::Copy;
        w.Main.surface.FilledBox(0, 0, w.Main.surface.Width(), w.Main.surface.Height(),
                                 plat::Rgb(100, 255, 100));
      }
      const int x = G.ShotX[q], y = G.ShotY[q];
      Spark(x, y);
      DamageAtaeru(static_cast<uint8_t>(e), plat::CheckedInt16(damage));
      FreeShot(q);
    }
  }
  for (int q = 0; q < slots; ++q) {
    for (int o = 0; o < std::min<int>(G.ObstacleCount, 5) && G.ShotDir[q] != 0; ++o) {
      if (!ShotOnObstacle(q, o)) continue;
      FreeShot(q);
      // FreeShot leaves the position untouched, so the spark can still use it.
      Spark(G.ShotX[q], G.ShotY[q]);
    }
  }
}

}  // namespace game
