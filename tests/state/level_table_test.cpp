#include "state/level_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/random_sequence.h"
#include "state/magic_table.h"
#include "state/game_state.h"

namespace game {
namespace {

using testing::RandomSequence;

TEST(LevelTable, ThresholdsAndScM) {
  const std::vector<std::pair<int, long>> thresholds = {
      {1, 37}, {2, 93}, {7, 1333}, {9, 2226}, {18, 9043}, {27, 20445}, {33, 30594}, {34, 32483}};
  for (const auto& [level, t] : thresholds) {
    EXPECT_EQ(LevelThreshold(level), t) << level;
    EXPECT_EQ(NextScM(level), t) << level;
  }
  EXPECT_EQ(NextScM(35), 99999);
  for (int level : {0, 35, 36, -1}) EXPECT_EQ(LevelThreshold(level), -1) << level;
  for (int level = 2; level < kMaxLevel; ++level)
    EXPECT_GT(LevelThreshold(level), LevelThreshold(level - 1)) << level;
}

struct GainCase {
  int level;
  std::vector<double> r;
  LevelGains expect;
};

TEST(LevelTable, GainsFollowTheirDrawOrderAndBounds) {
  const double top = 0.9999999;
  const std::vector<GainCase> cases = {
      {2, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1}},  // attack L - 1 = 1
      {2, {top, top, top, top, top, top}, {11, 9, 5, 5}},  // 5L + 1, 4L + 1, L + 3
      {10, {0.5, 0.25, 0.5, 0.9, 0.1, 0.7}, {20 + 2 + 1, 15 + 9 + 1, 9, 12}},
      {10, {0, 0, 0, 0, 0.999, 0}, {1, 1, 13, 9}},  // r5 is the attack's, r6 the defence's
  };
  for (const GainCase& c : cases) {
    RandomSequence seq(c.r);
    const LevelGains g = RollLevelGains(c.level, seq.Source());
    EXPECT_EQ(g.hp, c.expect.hp) << c.level;
    EXPECT_EQ(g.mp, c.expect.mp) << c.level;
    EXPECT_EQ(g.attack, c.expect.attack) << c.level;
    EXPECT_EQ(g.defence, c.expect.defence) << c.level;
    EXPECT_EQ(seq.Drawn(), 6u);
  }
}

TEST(LevelTable, LearningTableRows) {
  struct Row { int order; int id; const char* message; const char* list; int l; int k; };
  const std::vector<Row> rows = {
      {0, 0, "ファイア レベル1", "ファイア LV-1", 0, 3},
      {5, 6, "スピード レベル1", "スピード LV-1", 5, 4},
      {7, 8, "ステディア レベル1", "ステディア LV-1", 9, 5},
      {10, 12, "ヒール レベル2", "ヒール LV-2", 12, 2},
      {17, 19, "ステディア レベル2", "ステディア LV-2", 21, 2}};
  for (const Row& r : rows) {
    const LearnableSpell& s = kLearnableSpells[r.order];
    EXPECT_EQ(s.id, r.id) << r.order;
    EXPECT_STREQ(MagicTable[s.id].messageName, r.message) << r.order;
    EXPECT_STREQ(MagicTable[s.id].listText, r.list) << r.order;
    EXPECT_EQ(s.firstLevel, r.l) << r.order;
    EXPECT_EQ(s.spread, r.k) << r.order;
  }
  std::set<int> ids;
  for (const LearnableSpell& s : kLearnableSpells) ids.insert(s.id);
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kLearnableSpellCount));
  for (int notByLevel : {5, 11, 20}) EXPECT_EQ(ids.count(notByLevel), 0u) << notByLevel;
}

TEST(LevelTable, SpellChancePerLevel) {
  const LearnableSpell& fire1 = kLearnableSpells[0];  // L 0, K 3
  const LearnableSpell& ice1 = kLearnableSpells[1];   // L 4, K 2
  struct Case { const LearnableSpell* spell; int level; double r; bool hit; };
  const std::vector<Case> cases = {
      {&fire1, 2, 0.49, true},  {&fire1, 2, 0.51, false},   // chance 1 in 2 at level 2
      {&fire1, 3, 0.9999, true},                             // certain at L + K
      {&ice1, 3, 0.0, false},                                // below L never
      {&ice1, 4, 0.33, true},   {&ice1, 4, 0.34, false},     // 1 in 2.99999 at L
      {&ice1, 6, 0.9999, true}};
  for (const Case& c : cases)
    EXPECT_EQ(SpellRollHits(*c.spell, c.level, c.r), c.hit) << c.spell->id << " at " << c.level << " r " << c.r;
}

TEST(LevelTable, WalkStartsAgainAfterEachHit) {
  // Level 2: only Fire 1 (L 0, factor 1.99999) and Heal 1 (L 2, factor
  // 3.99999) can be hit; every other row still draws its number.
  std::set<int> known;
  std::vector<int> learnedOrder;
  // Walk 1: Fire 1 misses (0.9), Ice 1 draws, Heal 1 hits (0.1).
  // Walk 2: Fire 1, rolled again, hits (0.2).
  // Walk 3: the sixteen spells still unknown all miss, ending the walk.
  std::vector<double> r = {0.9, 0.5, 0.1, 0.2};
  r.insert(r.end(), 16, 0.99);
  RandomSequence seq(r);
  LearningWalk(
      2, seq.Source(), [&](int id) { return known.count(id) > 0; },
      [&](int id) {
        known.insert(id);
        learnedOrder.push_back(id);
      });
  EXPECT_EQ(learnedOrder, (std::vector<int>{2, 0}));
  EXPECT_EQ(seq.Drawn(), r.size());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(LevelTable, LearnSpellsMarksTheStateBeforeAnnouncing) {
  G = GameState{};
  G.MagicLearned[2] = kTrue;  // Heal 1 already known: it draws no number
  std::vector<std::string> messages;
  // Level 3: Fire 1 is certain (L + K); every other row then misses.
  std::vector<double> r = {0.9999};
  r.insert(r.end(), 16, 0.99);
  testing::RandomSequence seq(r);
  LearnSpells(3, seq.Source(), [&](const LearnableSpell& spell) {
    EXPECT_EQ(G.MagicLearned[spell.id], kTrue);
    messages.push_back(MagicTable[spell.id].messageName);
  });
  EXPECT_EQ(messages, (std::vector<std::string>{"ファイア レベル1"}));
  EXPECT_EQ(G.MagicLearned[0], kTrue);
  EXPECT_EQ(G.MagicLearned[1], 0);
  EXPECT_EQ(seq.Drawn(), r.size());
  G = GameState{};
}

}  // namespace
}  // namespace game
