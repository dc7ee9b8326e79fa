/*
 * Makes the statistics store start the game-over sequence through a hook.
 */
#include "battle/stats_wiring.h"

#include "battle/game_over.h"
#include "state/hero_stats.h"

namespace game {

void WireHeroStatsRules() { Stats().SetGameOverHook([] { GameOverSequence(); }); }

}  // namespace game
