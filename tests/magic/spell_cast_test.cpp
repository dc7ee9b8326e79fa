/*
 * Calls CastImmediateSpell directly, with no stock slot, key or mouse, and checks HP, MP, message,
 * timers and floating numbers. Heals, timed spells and the attack seal take effect within the
 * call; for other ids it returns false and changes nothing that is checked. Each test starts from
 * 300 of 300 MP.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../battle/fight_fixture.h"
#include "battle/magic_calls.h"
#include "state/magic_table.h"

namespace game::testing {
namespace {

class SpellCast : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Stats().SetValue(Stat::MpM, 300);
    Stats().SetValue(Stat::Mp, 300);
  }
  static int ActivePopups() {
    int n = 0;
    for (int k = 0; k < 50; ++k) n += G.PopupActive[k] != 0;
    return n;
  }
};

TEST_F(SpellCast, HealsAddLevelTimesRandomAndShowTheAmount) {
  struct Case { int id; long lv; double r; long hp, hpM; long healed; long after; std::string line; };
  // Heal 1 gives 50 + Int(lv × r): level 35 with 0.999 is 34.965, cut to 34, so 84. Heal 2 gives
  // 300 + Int(10 × 0.55) = 305, and that number is shown even though HP stop at 200. Heal 3 shows
  // the HP that were missing, 400 - 120 = 280, and at full HP still shows a 0.
  const std::vector<Case> cases = {
      {Spell::Heal1, 1, 0.999, 10, 500, 50, 60, "HPが50ポイント回復した！！"},
      {Spell::Heal1, 35, 0.999, 10, 500, 84, 94, "HPが84ポイント回復した！！"},
      {Spell::Heal1, 35, 0.0, 10, 500, 50, 60, "HPが50ポイント回復した！！"},
      {Spell::Heal2, 10, 0.55, 100, 200, 305, 200, "HPが305ポイント回復した！！"},  // cut at HpM
      {Spell::Heal3, 20, 0.5, 120, 400, 280, 400, "HPが全回復した！！"},
      {Spell::Heal3, 20, 0.5, 400, 400, 0, 400, "HPが全回復した！！"},
  };
  for (const Case& c : cases) {
    SetHero({.hp = c.hp, .hpM = c.hpM, .lv = c.lv});
    Stats().SetValue(Stat::MpM, 300);
    Stats().SetValue(Stat::Mp, 300);
    // Clearing the slots puts each cast's number into slot 0, where the checks below look for it.
    for (int16_t& a : G.PopupActive) a = 0;
    random_.Queue({c.r});
    EXPECT_TRUE(CastImmediateSpell(c.id));
    EXPECT_EQ(Value(Stat::Hp), c.after) << c.id << " lv " << c.lv;
    EXPECT_EQ(Value(Stat::Mp), 300 - MagicTable[c.id].mp) << c.id;
    EXPECT_EQ(G.InfoMessage,
              std::string("Fenuは、[") + MagicTable[c.id].messageName + "]を唱えた！！\n" + c.line);
    ASSERT_EQ(ActivePopups(), 1) << c.id;
    EXPECT_EQ(G.PopupValue[0], c.healed) << c.id << " lv " << c.lv;
    EXPECT_EQ(G.PopupKind[0], 1);
    EXPECT_EQ(G.PopupX[0], G.HeroX + 20);
    EXPECT_EQ(G.PopupY[0], G.HeroY + 20);
  }
}

TEST_F(SpellCast, TimedSpellsStartAgainWithTheNewLevel) {
  CastImmediateSpell(Spell::Speed1);
  EXPECT_EQ(G.SpeedLevel, 1);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[スピード レベル1]を唱えた！！\n10秒間攻撃準備Max！！");
  const float first = G.SpeedStart;
  plat::Wait(3);
  CastImmediateSpell(Spell::Speed2);
  EXPECT_EQ(G.SpeedLevel, 2);
  // The second cast sets the start time anew, 3 seconds later, instead of extending the first.
  EXPECT_NEAR(G.SpeedStart - first, 3.0, 0.01);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[スピード レベル2]を唱えた！！\n20秒間攻撃準備Max！！");

  struct Case { int id; const uint8_t* level; uint8_t expect; const char* line; };
  // The pointers lead to the level fields in G, so one loop can check both. Both Steadia levels
  // last 30 seconds and differ only in the level stored.
  const std::vector<Case> cases = {
      {Spell::Stop1, &G.StopLevel, 1, "10秒間敵の動きが停止！！"},
      {Spell::Stop2, &G.StopLevel, 2, "20秒間敵の動きが停止！！"},
      {Spell::Steadia1, &G.SteadiaLevel, 1, "30秒間HPが徐々に回復！！"},
      {Spell::Steadia2, &G.SteadiaLevel, 2, "30秒間HPが徐々に回復！！"}};
  for (const Case& c : cases) {
    CastImmediateSpell(c.id);
    EXPECT_EQ(*c.level, c.expect) << c.id;
    EXPECT_EQ(G.InfoMessage, std::string("Fenuは、[") + MagicTable[c.id].messageName + "]を唱えた！！\n" + c.line);
  }
  EXPECT_EQ(ActivePopups(), 0);
  // MP are not refilled between the six casts, so their costs add up to 86 and leave 214.
  EXPECT_EQ(Value(Stat::Mp), 300 - 8 - 13 - 7 - 12 - 17 - 29);
}

TEST_F(SpellCast, TheSealAndTheWholeMp) {
  // The seal takes whatever MP there are, here an odd 83, down to 0.
  Stats().SetValue(Stat::Mp, 83);
  CastImmediateSpell(Spell::AttackSeal);
  EXPECT_EQ(Value(Stat::Mp), 0);
  EXPECT_EQ(G.SealActive, kTrue);
  EXPECT_EQ(G.SealDurability, 10);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[アタックシール レベル1]を唱えた！！\nFenuはシールドに包まれた！");
}

TEST_F(SpellCast, AimedAndConfirmedSpellsAreNotCastHere) {
  // The ids -1 and 21 check that a number outside the spells is refused as well.
  for (int id : {0, 1, 3, 4, 5, 9, 10, 13, 14, 15, 20, -1, 21}) {
    G.InfoMessage.clear();
    EXPECT_FALSE(CastImmediateSpell(id)) << id;
    EXPECT_EQ(Value(Stat::Mp), 300) << id;
    EXPECT_EQ(G.InfoMessage, "") << id;
  }
}

TEST_F(SpellCast, AHealOutsideTheBattleShowsNoNumber) {
  BattleF().Hide();
  SetHero({.hp = 10, .hpM = 100, .lv = 1});
  Stats().SetValue(Stat::MpM, 300);
  // Exactly the cost of Heal 1, which is enough to cast it. At level 1 the random part is always
  // Int(r) = 0, so no random number has to be queued.
  Stats().SetValue(Stat::Mp, 5);
  CastImmediateSpell(Spell::Heal1);
  EXPECT_EQ(Value(Stat::Hp), 60);
  EXPECT_EQ(Value(Stat::Mp), 0);
  EXPECT_EQ(ActivePopups(), 0);
}

}  // namespace
}  // namespace game::testing
