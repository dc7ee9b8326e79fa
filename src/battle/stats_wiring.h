// Hooks the hero statistics store's rules to the game: the Hp rule's game
// over runs GameOverSequence. Safe to call more than once.
#pragma once

namespace game {

void WireHeroStatsRules();

}  // namespace game
