/*
 * Runs the set-up templates on the global state G with the generator plat::Rnd, passing the hero's
 * current statistics for bosses.
 */
#include "battle/battle_setup.h"

#include "state/game_state.h"
#include "state/hero_stats.h"

namespace game {

void SetUpEnemies() { SetUpEnemiesIn(G, plat::Rnd); }

void SetUpBoss() {
  const HeroStats& hero = Stats();
  SetUpBossIn(G, HeroBasis{hero.Value(Stat::Kou), hero.Value(Stat::Bou), hero.Value(Stat::HpM)}, plat::Rnd);
}

void ChooseBattleObstacles() { ChooseBattleObstaclesIn(G, plat::Rnd); }

}  // namespace game
