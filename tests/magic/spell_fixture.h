// A battle with spells in the stock slots: the hero at the battle's start
// with magic points to spare, enemies placed by the test with hit points
// enough to survive any spell, and helpers that cast a stocked spell the way
// a player does (E, the mouse over the field, the click).
#pragma once

#include <string>

#include "../battle/fight_fixture.h"
#include "battle/battle_phases.h"
#include "battle/magic_calls.h"
#include "state/magic_table.h"
#include "platform/events.h"
#include "state/ids.h"

namespace game::testing {

class SpellTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetLevel(1);
    G.EnemyCount = 0;
  }
  static void SetLevel(long lv) {
    SetHero(Hero{.hp = 500, .hpM = 500, .lv = lv});
    Stats().SetValue(Stat::MpM, 999);
    Stats().SetValue(Stat::Mp, 999);
  }
  // An enemy that no spell fells (its kind moves and shoots like kind 1).
  static void Target(int slot, int x, int y, int kind = 1, long hp = 30000) { Enemy(slot, kind, x, y, hp); }
  static void Stock(int slot, int spellId) {
    Stats().MSt[slot].Set("spell", std::to_string(spellId));
  }
  // E with the spell stocked, a mouse move to (x, y) when given, the click.
  void Cast(int spellId, int x = -1, int y = -1) {
    Stock(0, spellId);
    BattleKeyPress('e');
    if (x >= 0) BattleMainMouseMove(x, y);
    BattleMainClick();
  }
  static long Lost(int slot) { return G.EnemyHpMax[slot] - G.EnemyHp[slot]; }
  static bool Resumed() {
    return G.MagicPending == 0 && G.MagicAnimating == 0 && G.InputLocked == 0 && G.EnemyAiOn == 255 &&
           G.HeroShotsOn == 255 && G.EnemyShotsOn == 255;
  }
};

}  // namespace game::testing
