#include "battle/stats_wiring.h"

#include "battle/game_over.h"
#include "battle/hero_stats.h"
#include "state/game_state.h"

namespace game {

void WireHeroStatsRules() {
  Stats().SetGameOverHook([] { GameOverSequence(); });
  Stats().SetLoadingQuery([] { return G.LoadingGame == kTrue; });
}

}  // namespace game
