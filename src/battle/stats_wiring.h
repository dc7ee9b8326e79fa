// Hooks the hero statistics store's rules to the game: the Hp rule's game
// over runs GameOverSequence, the Sc rule skips level-ups while LoadingGame
// is -1. Safe to call more than once.
#pragma once

namespace game {

void WireHeroStatsRules();

}  // namespace game
