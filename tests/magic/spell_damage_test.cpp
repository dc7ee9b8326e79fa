// The damage of every aimed and confirmed spell, cast from a stock slot with
// the mouse, on fixed set-ups: every random number is 0.5, so V is the level
// at levels 1 to 5 and 9 at level 10.
#include <gtest/gtest.h>

#include <vector>

#include "spell_fixture.h"

namespace game::testing {
namespace {

// One enemy, placed by the top left corner of its box. Its position in the list becomes its slot
// number.
struct Foe {
  int kind, x, y;
  long lost;  // the hit points the spell takes (0: untouched)
};

// One cast and its expected result. A mouseX of -1 makes Cast click without moving the mouse
// first, which suits the spells that need no aim.
struct Case {
  const char* what;
  int spell;
  long lv;
  int bossNo;  // -1: an ordinary battle
  int mouseX, mouseY;
  std::vector<Foe> foes;
  bool miss;  // "はずれた！！" after the pass
};

class SpellDamage : public SpellTest {};

TEST_F(SpellDamage, EachSpellOnAFixedSetUp) {
  // The edge cases follow from a box 40 pixels wide. Ice 1 at (200, 200) covers 120 to 280: a box
  // at x = 80 ends at 120 and is hit, one at 79 ends at 119 and is not, one at 280 just touches.
  // Fire 2 shows V in the damage, 250 + V: 251 at level 1 and 259 at level 10, where V is 10 -
  // Int(10 / 5 × 0.5) = 9.
  const std::vector<Case> cases = {
      {"fire 1 right: each further enemy takes less; 30 pixels off the path is near, 31 is not",
       Spell::Fire1, 1, -1, 300, 220,
       {{1, 250, 204, 41}, {1, 300, 234, 20}, {1, 350, 200, 14}, {1, 320, 235, 0}}, false},
      {"fire 1 down through nobody", Spell::Fire1, 1, -1, 200, 400, {{1, 50, 50, 0}}, true},
      {"fire 2 down: the column band, touching x = HeroX - 40 counts", Spell::Fire2, 1, -1, 200, 400,
       {{1, 108, 50, 251}, {1, 269, 300, 0}, {1, 200, 400, 251}}, false},
      {"fire 2 in the hero's row", Spell::Fire2, 10, -1, 20, 250,
       {{1, 0, 100, 0}, {1, 30, 164, 259}, {1, 370, 284, 259}}, false},
      {"fire 3 reaches every live enemy", Spell::Fire3, 1, -1, -1, -1, {{1, 0, 0, 776}, {5, 370, 400, 776}},
       false},
      {"ice 1 at (200, 200): a box touching x = 120 is reached, one at 79 is not", Spell::Ice1, 1, -1, 200, 200,
       {{1, 80, 80, 61}, {1, 79, 80, 0}, {1, 280, 280, 61}}, false},
      {"ice 2 at (200, 200): the 320-pixel square", Spell::Ice2, 10, -1, 200, 200,
       {{1, 0, 0, 289}, {1, 361, 200, 0}, {1, 360, 360, 289}}, false},
      {"ice 3: five times the 185 icicles counted", Spell::Ice3, 1, -1, -1, -1, {{1, 10, 10, 925}, {1, 300, 300, 925}},
       false},
      {"thunder 1: kind 6 is weak", Spell::Thunder1, 1, -1, -1, -1,
       {{1, 10, 10, 81}, {6, 100, 10, 151}, {3, 300, 300, 81}}, false},
      {"thunder 2 without a strike does no damage", Spell::Thunder2, 1, -1, -1, -1, {{1, 10, 10, 0}, {6, 90, 10, 0}},
       true},
      {"thunder 3 has no weakness", Spell::Thunder3, 1, -1, -1, -1, {{6, 10, 10, 776}, {1, 300, 300, 776}}, false},
      {"sonic: on the band, above and below it", Spell::Sonic, 1, -1, -1, -1,
       {{1, 10, 125, 1201}, {1, 60, 124, 670}, {1, 110, 0, 93}, {1, 160, 285, 856}, {1, 210, 409, 279}}, false},
      {"the ultimate", Spell::Ultimate, 1, -1, -1, -1, {{1, 10, 10, 29001}, {14, 300, 300, 29001}}, false},
      // The boss rules replace the formula.
      {"fire 1 on the will-o'-wisp", Spell::Fire1, 1, 0, 300, 220, {{1, 300, 204, 1}}, false},
      {"fire 2 on the will-o'-wisp", Spell::Fire2, 1, 0, 300, 220, {{1, 300, 204, 3}}, false},
      {"ice 1 on the will-o'-wisp", Spell::Ice1, 1, 0, 300, 220, {{1, 300, 204, 101}}, false},
      {"ice 2 on the will-o'-wisp", Spell::Ice2, 1, 0, 300, 220, {{1, 300, 204, 441}}, false},
      {"fire 3 on the will-o'-wisp: no rule", Spell::Fire3, 1, 0, -1, -1, {{1, 300, 204, 776}}, false},
      {"fire 1 on the water spirit", Spell::Fire1, 1, 1, 300, 220, {{1, 300, 204, 71}}, false},
      {"fire 2 on the water spirit", Spell::Fire2, 1, 1, 300, 220, {{1, 300, 204, 401}}, false},
      {"ice 1 on the water spirit", Spell::Ice1, 1, 1, 300, 220, {{1, 300, 204, 9}}, false},
      {"ice 2 on the water spirit", Spell::Ice2, 10, 1, 300, 220, {{1, 300, 204, 30}}, false},
      {"thunder 1 on the water spirit", Spell::Thunder1, 1, 1, -1, -1, {{1, 300, 204, 151}}, false},
      {"ice 3 on the water spirit: no rule", Spell::Ice3, 1, 1, -1, -1, {{1, 300, 204, 925}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Wipes enemies, aim and messages of the case before. It also wipes what the fixtures had set,
    // so the hero's place, the drops and the battle switches are put back below before anything is
    // cast.
    G = GameState{};
    G.HeroX = 188;
    G.HeroY = 204;
    G.HeroFacing = 1;
    G.HeroState = 1;
    G.SndEnemyHit = 13;
    for (uint8_t& d : G.DropItem) d = NoDrop;
    G.BossBattle = c.bossNo >= 0 ? kTrue : 0;
    // Boss number 0 is a real boss, the will-o'-wisp, so BossBattle alone marks an ordinary
    // battle; the -1 of the table must not reach the unsigned field.
    G.BossNo = static_cast<uint8_t>(c.bossNo >= 0 ? c.bossNo : 0);
    SetLevel(c.lv);
    // Has to come after the wipe and before the cast, since the E key does nothing while the
    // battle is paused.
    BattleResume();
    // Target's default of 30000 HP outlasts even the 29001 of the ultimate, so no enemy falls and
    // the battle does not end in the middle of a case.
    for (size_t i = 0; i < c.foes.size(); ++i) Target(static_cast<int>(i), c.foes[i].x, c.foes[i].y, c.foes[i].kind);
    // Read after SetLevel has refilled the MP and before the cast pays for the spell.
    const long mp = Value(Stat::Mp);
    // Returns only when the animation and the damage pass are over, so the results can be read at
    // once.
    Cast(c.spell, c.mouseX, c.mouseY);
    for (size_t i = 0; i < c.foes.size(); ++i) EXPECT_EQ(Lost(static_cast<int>(i)), c.foes[i].lost) << "enemy " << i;
    EXPECT_EQ(Value(Stat::Mp), mp - MagicTable[c.spell].mp);
    // Checks both directions: the miss message must appear when nobody was hit and must be absent
    // otherwise.
    EXPECT_EQ(G.InfoMessage == "はずれた！！", c.miss) << G.InfoMessage;
    EXPECT_TRUE(Resumed());
  }
}

}  // namespace
}  // namespace game::testing
