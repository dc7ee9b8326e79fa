#include "state/level_table.h"

#include "platform/vb.h"

namespace game {
namespace {

constexpr long kThresholds[kMaxLevel] = {
    0,     // (no level 0)
    37,    93,    228,   419,   667,   972,   1333,  1751,  2226,  2757,  3345,  3989,
    4690,  5447,  6261,  7132,  8059,  9043,  10084, 11181, 12335, 13545, 14812, 16135,
    17515, 18952, 20445, 21995, 23602, 25265, 26985, 28761, 30594, 32483};

long Floor(double x) { return static_cast<long>(plat::Int(x)); }

}  // namespace

const LearnableSpell kLearnableSpells[kLearnableSpellCount] = {
    {0, "ファイア LV-1", "ファイア レベル1", 0, 3},
    {1, "アイス LV-1", "アイス レベル1", 4, 2},
    {2, "ヒール LV-1", "ヒール レベル1", 2, 3},
    {3, "サンダー LV-1", "サンダー レベル1", 6, 3},
    {4, "ファイア LV-2", "ファイア レベル2", 10, 2},
    {6, "スピード LV-1", "スピード レベル1", 5, 4},
    {7, "ストップ LV-1", "ストップ レベル1", 6, 4},
    {8, "ステディア LV-1", "ステディア レベル1", 9, 5},
    {9, "アイス LV-2", "アイス レベル2", 12, 2},
    {10, "サンダー LV-2", "サンダー レベル2", 14, 2},
    {12, "ヒール LV-2", "ヒール レベル2", 12, 2},
    {13, "ファイア LV-3", "ファイア レベル3", 18, 2},
    {14, "アイス LV-3", "アイス レベル3", 20, 2},
    {15, "サンダー LV-3", "サンダー レベル3", 20, 2},
    {16, "スピード LV-2", "スピード レベル2", 14, 4},
    {17, "ストップ LV-2", "ストップ レベル2", 15, 4},
    {18, "ヒール LV-3", "ヒール レベル3", 19, 4},
    {19, "ステディア LV-2", "ステディア レベル2", 21, 2},
};

long LevelThreshold(int level) {
  if (level < 1 || level >= kMaxLevel) return -1;
  return kThresholds[level];
}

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
  g.hp = Floor((4 * L + 0.99999) * r1) + Floor((L + 0.99999) * r2) + 1;
  const double r3 = random();
  const double r4 = random();
  g.mp = Floor((3 * L + 0.99999) * r3) + Floor((L + 0.99999) * r4) + 1;
  g.attack = Floor(4.99999 * random() + L - 1);
  if (g.attack <= 0) g.attack = 1;
  g.defence = Floor(4.99999 * random() + L - 1);
  if (g.defence <= 0) g.defence = 1;
  return g;
}

bool SpellRollHits(const LearnableSpell& spell, int level, double r) {
  const long roll = Floor((spell.spread + 0.99999 - (level - spell.firstLevel)) * r);
  return level >= spell.firstLevel && roll == 0;
}

void LearningWalk(int level, const RandomSource& random,
                  const std::function<bool(int id)>& learned,
                  const std::function<void(int id)>& learn) {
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
