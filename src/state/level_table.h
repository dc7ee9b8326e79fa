// Levels 1 to 35: the experience needed to leave each level, the statistic
// gains of a level-up and the spells that can be learned by level.
#pragma once

#include <functional>

namespace game {

inline constexpr int kMaxLevel = 35;
// What ScM shows at the last level.
inline constexpr long kLastLevelScM = 99999;

// Experience at which level `level` (1 to 34) is left; -1 for any other level.
long LevelThreshold(int level);
// What ScM shows once `level` is reached: its threshold, 99999 at level 35.
long NextScM(int level);

// A random number in [0, 1) from the game's one generator.
using RandomSource = std::function<double()>;

// The gains of one level-up to `level`, from six draws in this order.
struct LevelGains {
  long hp = 0;
  long mp = 0;
  long attack = 0;
  long defence = 0;
};
LevelGains RollLevelGains(int level, const RandomSource& random);

// One row of the learning table, in the order the learning walk visits it.
struct LearnableSpell {
  int id;                   // spell id (its names are in MagicTable)
  int firstLevel;           // L: first level at which it can be learned
  int spread;               // K: learned for certain at L + K
};
inline constexpr int kLearnableSpellCount = 18;
extern const LearnableSpell kLearnableSpells[kLearnableSpellCount];

// The roll of one spell at `level` with the random number r: the spell is hit
// when the level has reached its first level and the roll is 0.
bool SpellRollHits(const LearnableSpell& spell, int level, double r);

// The learning walk after a level-up. `learned(id)` tells whether a spell is
// known; `learn(id)` is called at each hit (it marks the spell and shows its
// message), after which the walk starts again from the top; a walk that
// reaches the end of the table without a hit ends it. One random number is
// drawn for every unlearned spell the walk reaches, whatever the level.
void LearningWalk(int level, const RandomSource& random,
                  const std::function<bool(int id)>& learned,
                  const std::function<void(int id)>& learn);

}  // namespace game

namespace game {

// The learning walk on the game state: each hit sets G.MagicLearned(id) to
// -1 and then calls `announce` with its row (the battle shows the message,
// plays the jingle and waits there) before the walk starts again.
void LearnSpells(int level, const RandomSource& random,
                 const std::function<void(const LearnableSpell&)>& announce);

}  // namespace game
