/*
 * Turns a level into the experience that ends it, the random gains on reaching it and the spells
 * it teaches. Nothing here keeps state: randomness comes from the caller's RandomSource and the
 * learned spells live behind two callbacks, so the number and order of draws decide the results.
 */
#include "state/level_table.h"

#include "platform/vb.h"
#include "state/ids.h"

namespace game {
namespace {

constexpr long kThresholds[kMaxLevel] = {
    0,     // (no level 0)
    37,    93,    228,   419,   667,   972,   1333,  1751,  2226,  2757,  3345,  3989,
    4690,  5447,  6261,  7132,  8059,  9043,  10084, 11181, 12335, 13545, 14812, 16135,
    17515, 18952, 20445, 21995, 23602, 25265, 26985, 28761, 30594, 32483};

long Floor(double x) { return static_cast<long>(plat::Int(x)); }

}  // namespace

// Spell id, first level L, spread K.
const LearnableSpell kLearnableSpells[kLearnableSpellCount] = {
    {Spell::Fire1, 0, 3},
    {Spell::Ice1, 4, 2},
    {Spell::Heal1, 2, 3},
    {Spell::Thunder1, 6, 3},
    {Spell::Fire2, 10, 2},
    {Spell::Speed1, 5, 4},
    {Spell::Stop1, 6, 4},
    {Spell::Steadia1, 9, 5},
    {Spell::Ice2, 12, 2},
    {Spell::Thunder2, 14, 2},
    {Spell::Heal2, 12, 2},
    {Spell::Fire3, 18, 2},
    {Spell::Ice3, 20, 2},
    {Spell::Thunder3, 20, 2},
    {Spell::Speed2, 14, 4},
    {Spell::Stop2, 15, 4},
    {Spell::Heal3, 19, 4},
    {Spell::Steadia2, 21, 2},
};

long LevelThreshold(int level) {
  if (level < 1 || level >= kMaxLevel) return -1;
  return kThresholds[level];
}

// Level 35 is tested first because LevelThreshold answers -1 for it.
long NextScM(int level) {
  if (level >= kMaxLevel) return kLastLevelScM;
  return LevelThreshold(level);
}

LevelGains RollLevelGains(int level, const RandomSource& random) {
  const double L = level;
  LevelGains g;
  // Each sum is taken before the next draw, so the draws go r1 to r6.
  const double r1 = random();
  const double r2 = random();
  // At level 2 the two parts give 0 to 8 and 0 to 2, so the gain is 1 to 11.
  g.hp = Floor((4 * L + 0.99999) * r1) + Floor((L + 0.99999) * r2) + 1;
  const double r3 = random();
  const double r4 = random();
  g.mp = Floor((3 * L + 0.99999) * r3) + Floor((L + 0.99999) * r4) + 1;
  // Spans L - 1 to L + 3, so 9 to 13 at level 10; at level 1 a 0 can come out and is raised to 1.
  g.attack = Floor(4.99999 * random() + L - 1);
  if (g.attack <= 0) g.attack = 1;
  g.defence = Floor(4.99999 * random() + L - 1);
  if (g.defence <= 0) g.defence = 1;
  return g;
}

bool SpellRollHits(const LearnableSpell& spell, int level, double r) {
  // The factor shrinks by one per level: Fire1 (L 0, K 3) has 2.99999 at level 1, about one chance
  // in three, and 0.99999 at level 3, where every r rolls 0.
  const long roll = Floor((spell.spread + 0.99999 - (level - spell.firstLevel)) * r);
  return level >= spell.firstLevel && roll == 0;
}

void LearningWalk(int level, const RandomSource& random,
                  const std::function<bool(int id)>& learned,
                  const std::function<void(int id)>& learn) {
  // Spells missed before a hit are rolled afresh on the next pass. `learn` must make `learned`
  // true for its id, or the same spell can hit again.
  bool hit = true;
  while (hit) {
    hit = false;
    for (const LearnableSpell& spell : kLearnableSpells) {
      if (learned(spell.id)) continue;
      if (SpellRollHits(spell, level, random())) {
        learn(spell.id);
        hit = true;
        break;
      }
    }
  }
}

}  // namespace game
