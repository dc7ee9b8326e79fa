/*
 * Uses items through UseItem and then checks the hero's values, the message, the owned count, the
 * floating numbers and the stock slots. All of these live in the shared G and Stats(), so a test
 * that uses several items in a row has to set up again whatever an earlier use changed. The
 * fixture starts with 100 of 200 MP; tests for use outside the battle hide the battle window
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../battle/fight_fixture.h"
#include "battle/magic_calls.h"
#include "state/item_table.h"
#include "state/scenes.h"

namespace game::testing {
namespace {

class ItemUse : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Stats().SetValue(Stat::MpM, 200);
    Stats().SetValue(Stat::Mp, 100);
  }
  // The feather test registers forms that are locals of its own body and are already gone when
  // this runs, so the scenes are reset before the base class tears down.
  void TearDown() override {
    ResetScenes();
    BattleTest::TearDown();
  }
  // The floating numbers in use, as value and kind.
  static std::vector<std::pair<int, int>> Popups() {
    // The list keeps slot order and holds every number in use, so comparing it with a one-element
    // list also proves that no second number was started.
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < 50; ++k)
      if (G.PopupActive[k] != 0) out.emplace_back(G.PopupValue[k], G.PopupKind[k]);
    return out;
  }
  // The tag is the item id in decimal and the caption its display name; an emptied slot reads "N"
  // and "なし" instead.
  static void Stock(int slot, int id) { Stats().ISt[slot].Set(ItemName(id), std::to_string(id)); }
};

TEST_F(ItemUse, HealsAndRaisesInBattle) {
  struct Case {
    int id;
    Hero hero;
    long mpM, mp;
    Stat stat;
    long after;
    std::pair<int, int> popup;  // value, kind; value -1: none
    std::string line;
  };
  // The floating number is the item's full amount, not the real gain: Candy at 80 of 100 HP shows
  // 50 although only 20 fit, and Lavender shows 150 for a rise from 100 to 200. Kind 1 goes with
  // healing, kind 2 with a raised attack value.
  const std::vector<Case> cases = {
      {Item::Candy, {.hp = 80, .hpM = 100}, 200, 100, Stat::Hp, 100, {50, 1}, "HPが50ポイント回復した！！"},
      {Item::Herb, {}, 200, 100, Stat::Mp, 130, {30, 1}, "MPが30ポイント回復した！！"},
      {Item::Chocolate, {.hp = 10, .hpM = 500}, 0, 0, Stat::Hp, 310, {300, 1}, "HPが300ポイント回復した！！"},
      {Item::Lavender, {}, 200, 100, Stat::Mp, 200, {150, 1}, "MPが150ポイント回復した！！"},
      {Item::AromaCandle, {}, 500, 100, Stat::Mp, 400, {300, 1}, "MPが300ポイント回復した！！"},
      {Item::FireBullet, {.kou = 10}, 0, 0, Stat::Kou, 25, {15, 2},
       "光の弾に力を与えた！\n攻撃力が15ポイントアップした！！"},
      {Item::Heart, {.hp = 1, .hpM = 90}, 70, 3, Stat::Mp, 70, {-1, 0}, "HP、MPが全回復した！！"},
  };
  for (const Case& c : cases) {
    SetHero(c.hero);
    Stats().SetValue(Stat::MpM, c.mpM);
    Stats().SetValue(Stat::Mp, c.mp);
    // Numbers from the case before would otherwise still be in use and appear in Popups().
    for (int16_t& a : G.PopupActive) a = 0;
    // Two are owned so that one remains: the count must drop by exactly one, and the emptying of
    // slots for a last item stays out of this test.
    G.ItemCount[c.id] = 2;
    EXPECT_EQ(UseItem(c.id), ItemUseEnd::Done);
    EXPECT_EQ(Value(c.stat), c.after) << c.id;
    EXPECT_EQ(G.InfoMessage, std::string("Fenuは、[") + ItemName(c.id) + "]を使った！！\n" + c.line) << c.id;
    EXPECT_EQ(G.ItemCount[c.id], 1) << c.id;
    const auto expect = c.popup.first < 0 ? std::vector<std::pair<int, int>>{}
                                          : std::vector<std::pair<int, int>>{c.popup};
    EXPECT_EQ(Popups(), expect) << c.id;
  }
  // This reads what the last case left behind, because a case checks one stat only. The heart has
  // to stay last in the table.
  EXPECT_EQ(Value(Stat::Hp), 90);  // the heart filled both
}

// Physical Up adds a tenth of the maximum, the magic nut three tenths: 30 becomes 33 and 50
// becomes 65. The current value rises by the same gain, so 20 HP become 23 and are not filled up.
TEST_F(ItemUse, RaisedMaximumsRoundDownAndRaiseTheValueByTheGain) {
  SetHero({.hp = 20, .hpM = 30});
  G.ItemCount[Item::PhysicalUp] = 1;
  UseItem(Item::PhysicalUp);
  EXPECT_EQ(Value(Stat::HpM), 33);
  EXPECT_EQ(Value(Stat::Hp), 23);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[フィジカルアップ]を使った！！\n最大HPが3ポイントアップした！！");
  EXPECT_EQ(Popups(), (std::vector<std::pair<int, int>>{{3, 2}}));

  SetHero({.hp = 100, .hpM = 109});  // 119.9 rounds down to 119
  UseItem(Item::PhysicalUp);
  EXPECT_EQ(Value(Stat::HpM), 119);

  // A maximum of 0 gains nothing, yet the nut is used up and the message reports 0 points.
  Stats().SetValue(Stat::MpM, 0);
  Stats().SetValue(Stat::Mp, 0);
  G.ItemCount[Item::MagicNut] = 1;
  UseItem(Item::MagicNut);
  EXPECT_EQ(Value(Stat::MpM), 0);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[魔法の木の実]を使った！！\n最大MPが0ポイントアップした！！");
  EXPECT_EQ(G.ItemCount[Item::MagicNut], 0);

  // The count is already 0 here and is not set again; UseItem gives the effect all the same.
  Stats().SetValue(Stat::MpM, 50);
  Stats().SetValue(Stat::Mp, 50);
  UseItem(Item::MagicNut);  // 65: both rise by 15
  EXPECT_EQ(Value(Stat::MpM), 65);
  EXPECT_EQ(Value(Stat::Mp), 65);
}

TEST_F(ItemUse, NoFloatingNumberOutsideTheBattle) {
  // With the battle window hidden the HP still rise from 10 to 60, but no number starts.
  BattleF().Hide();
  SetHero({.hp = 10, .hpM = 100});
  G.ItemCount[Item::Candy] = 1;
  UseItem(Item::Candy);
  EXPECT_EQ(Value(Stat::Hp), 60);
  EXPECT_TRUE(Popups().empty());
}

TEST_F(ItemUse, TheLastItemEmptiesEverySlotHoldingIt) {
  G.ItemCount[Item::Candy] = 1;
  G.ItemCount[Item::Herb] = 4;
  Stock(0, Item::Candy);
  Stock(1, Item::Candy);
  UseItem(Item::Candy);
  EXPECT_TRUE(Stats().ISt[0].Empty());
  EXPECT_EQ(Stats().ISt[1].caption, "なし");
  EXPECT_EQ(Stats().ISt[1].tag, "N");

  // Only slots holding the used item are emptied; the herb in slot 1 keeps its caption and tag.
  G.ItemCount[Item::Candy] = 1;
  Stock(0, Item::Candy);
  Stock(1, Item::Herb);
  UseItem(Item::Candy);
  EXPECT_TRUE(Stats().ISt[0].Empty());
  EXPECT_EQ(Stats().ISt[1].caption, "ハーブ");
  EXPECT_EQ(Stats().ISt[1].tag, "1");

  // A slot whose item is already gone still gives its effect once.
  SetHero({.hp = 10, .hpM = 100});
  // The count must stay at 0 and not go to -1.
  G.ItemCount[Item::Candy] = 0;
  Stock(0, Item::Candy);
  UseItem(Item::Candy);
  EXPECT_EQ(Value(Stat::Hp), 60);
  EXPECT_EQ(G.ItemCount[Item::Candy], 0);
  EXPECT_TRUE(Stats().ISt[0].Empty());
}

TEST_F(ItemUse, ExperienceWaitsHalfASecondWithTheMessageThenLevelsUp) {
  SetHero({.lv = 1, .sc = 0});
  G.ItemCount[Item::Exp200] = 1;
  random_.fallback = 0.99;  // the learning walk misses
  // Stays -1 if the hook is never called, which makes the check for 500 ms fail.
  long msAtLevelUp = -1;
  std::string messageDuringWait;
  // The wait pumps nothing, so the only way to look inside it is the clock:
  // the experience is written after 0.5 s have passed.
  const double start = NowMs();
  // The hook runs inside UseItem, at the level-up that the new experience causes, so it sees the
  // clock and the message as they are after the wait. If it is called more than once, the last
  // call's values remain.
  Stats().SetLevelUpHook([&](int) {
    msAtLevelUp = static_cast<long>(NowMs() - start);
    messageDuringWait = G.InfoMessage;
  });
  UseItem(Item::Exp200);
  EXPECT_GE(msAtLevelUp, 500);
  EXPECT_EQ(messageDuringWait, "Fenuは、[経験値アップ200]を使った！！\n経験値が200ポイントアップした！！");
  EXPECT_EQ(Value(Stat::Sc), 200);
  EXPECT_EQ(Value(Stat::Lv), 3);  // 37 and 93 passed
  EXPECT_EQ(G.ItemCount[Item::Exp200], 0);
  EXPECT_TRUE(Popups().empty());
}

TEST_F(ItemUse, KeyItemsAndTheSwordElsewhereOnlyAnswer) {
  // An item without effect is not used up, so each count stays at 1.
  for (int id : {4, 5, 14, 15, 20, 7}) {
    G.ItemCount[id] = 1;
    UseItem(id);
    EXPECT_EQ(G.InfoMessage, std::string("Fenuは、[") + ItemName(id) + "]を使った！！\nしかし、効果がなかった。") << id;
    EXPECT_EQ(G.ItemCount[id], 1) << id;
  }
  EXPECT_EQ(G.BlueSwordUsed, 0);
}

// The sword works when the boss is the water spirit and its HP have fallen below zero, here -1. At
// 40 HP, or with another boss, it answers like an item without effect and stays owned.
TEST_F(ItemUse, TheBlueSwordFinishesOnlyTheDyingWaterSpirit) {
  G.BossBattle = kTrue;
  G.BossNo = Boss::WaterSpirit;
  G.ItemCount[Item::BlueSword] = 1;
  G.EnemyHp[0] = 40;  // still standing: the sword is kept
  UseItem(Item::BlueSword);
  EXPECT_EQ(G.BlueSwordUsed, 0);
  EXPECT_EQ(G.ItemCount[Item::BlueSword], 1);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[青い剣]を使った！！\nしかし、効果がなかった。");

  G.EnemyHp[0] = -1;
  UseItem(Item::BlueSword);
  EXPECT_EQ(G.BlueSwordUsed, kTrue);
  EXPECT_EQ(G.ItemCount[Item::BlueSword], 0);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[青い剣]を使った！！");

  // The flag stays set after the success above and must be cleared to show that the next use
  // leaves it alone. EnemyHp[0] is still -1, so the boss number alone makes the difference.
  G.BlueSwordUsed = 0;
  G.BossNo = Boss::WillOWisp;
  G.ItemCount[Item::BlueSword] = 1;
  UseItem(Item::BlueSword);
  EXPECT_EQ(G.BlueSwordUsed, 0);
  EXPECT_EQ(G.ItemCount[Item::BlueSword], 1);
}

TEST_F(ItemUse, TheSealedBooksTeachTheirSpells) {
  G.ItemCount[Item::SecretBook] = 1;
  G.ItemCount[Item::SecretBook2] = 1;
  UseItem(Item::SecretBook);
  EXPECT_EQ(G.MagicLearned[Spell::Sonic], kTrue);
  EXPECT_EQ(G.InfoMessage, "Fenuは、[秘密の魔法書]を使った！！\nFenuは、封印魔法「ソニック」を覚えた！！");
  UseItem(Item::SecretBook2);
  EXPECT_EQ(G.MagicLearned[Spell::AttackSeal], kTrue);
  EXPECT_EQ(G.InfoMessage,
            "Fenuは、[秘密の魔法書２]を使った！！\nFenuは、封印魔法「アタックシール」を覚えた！！");
  EXPECT_EQ(G.ItemCount[Item::SecretBook], 0);
  EXPECT_EQ(G.ItemCount[Item::SecretBook2], 0);
}

// The feather returns LeftDungeon instead of Done and skips the usual bookkeeping: no message, no
// count taken, no slots emptied. The dungeon form is unloaded, not just hidden, and the world map
// appears with its music looping.
TEST_F(ItemUse, TheFeatherLeavesTheDungeonAndStaysOwned) {
  std::vector<std::string> log;
  plat_test::LogForm dungeon("DangF", log), world("MainF", log);
  RegisterScene(Scene::Dungeon, dungeon);
  RegisterScene(Scene::WorldMap, world);
  BattleF().Hide();
  ShowScene(Scene::Dungeon);
  plat::Pump();
  G.ItemCount[Item::MagicFeather] = 1;
  Stock(0, Item::Candy);  // no longer owned, but the feather leaves the slots alone
  G.InfoMessage = "before";
  EXPECT_EQ(UseItem(Item::MagicFeather), ItemUseEnd::LeftDungeon);
  EXPECT_FALSE(dungeon.Loaded());
  EXPECT_TRUE(world.Visible());
  EXPECT_EQ(G.ItemCount[Item::MagicFeather], 1);
  EXPECT_EQ(G.InfoMessage, "before");
  EXPECT_EQ(Stats().ISt[0].tag, "0");
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"map.mid"}));
  EXPECT_EQ(G.MusicLoop, 1);
}

}  // namespace
}  // namespace game::testing
