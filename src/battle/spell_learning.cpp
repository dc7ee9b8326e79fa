/*
 * Connects the general learning walk to the hero's learned-spell flags and an optional
 * announcement.
 */
#include "state/game_state.h"
#include "state/ids.h"
#include "state/level_table.h"

namespace game {

void LearnSpells(int level, const RandomSource& random,
                 const std::function<void(const LearnableSpell&)>& announce) {
  LearningWalk(
      level, random, [](int id) { return IsSet(G.MagicLearned[id]); },
      [&](int id) {
        // The flag is set before the announcement, so the spell already counts as learned there.
        G.MagicLearned[id] = kTrue;
        if (!announce) return;
        for (const LearnableSpell& spell : kLearnableSpells)
          if (spell.id == id) announce(spell);
      });
}

}  // namespace game
