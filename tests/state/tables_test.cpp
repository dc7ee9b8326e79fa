/*
 * Holds the spell and item tables to values written out by hand, so that a changed row shows up as
 * a failed test. The tests share no state and need no set-up; they index the tables directly for
 * valid ids and go through the lookup functions for ids outside them. Per-scene lists are rebuilt
 * by asking about one id after another, then compared whole, which catches an extra id as well as
 * a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/item_table.h"
#include "state/magic_table.h"

namespace game {
namespace {

TEST(MagicTableData, NamesLevelsAndCostsAgree) {
  // The MP costs as the battle's confirming click takes them, by id.
  const std::vector<std::pair<int, int>> clickCosts = {{0, 4},   {1, 7},   {3, 13},  {4, 17},
                                                       {5, 46},  {9, 20},  {10, 22}, {13, 41},
                                                       {14, 45}, {15, 41}, {20, 231}};
  // Ids absent from the list, 2 for one, have no cost checked here.
  for (const auto& [id, mp] : clickCosts) EXPECT_EQ(MagicTable[id].mp, mp) << id;
  // Both display strings are rebuilt from name and level, so changing a row's level without its
  // two texts fails: level 2 needs "LV-2" in one and "レベル2" in the other.
  for (int id = 0; id < Spell::Count; ++id) {
    const MagicRow& r = MagicTable[id];
    const std::string level = std::to_string(r.level);
    EXPECT_EQ(r.listText, std::string(r.name) + " LV-" + level) << id;
    EXPECT_EQ(r.messageName, std::string(r.name) + " レベル" + level) << id;
    EXPECT_GE(r.level, 1) << id;
    EXPECT_LE(r.level, 3) << id;
  }
  // One below the first id and one past the last must give no row, not a neighbour's.
  EXPECT_EQ(MagicRowOf(-1), nullptr);
  EXPECT_EQ(MagicRowOf(Spell::Count), nullptr);
  EXPECT_STREQ(MagicTable[Spell::AttackSeal].listText, "アタックシール LV-1");
  EXPECT_STREQ(MagicTable[Spell::Ultimate].messageName, "アルティメット レベル1");
}

TEST(MagicTableData, KindsByIdMatchHowTheyAreCast) {
  const std::vector<int> aimed = {0, 1, 4, 9};
  const std::vector<int> confirmed = {3, 5, 10, 13, 14, 15, 20};
  for (int id = 0; id < Spell::Count; ++id) {
    // An id in neither list stays Immediate: 2 does, while 3 ends as Confirmed. A new spell cast
    // any other way must be added to a list.
    MagicKind expect = MagicKind::Immediate;
    for (int a : aimed)
      if (a == id) expect = MagicKind::Aimed;
    for (int c : confirmed)
      if (c == id) expect = MagicKind::Confirmed;
    EXPECT_EQ(MagicTable[id].kind, expect) << id;
  }
}

TEST(MagicTableData, InfoTextIsSchoolLineThenDescription) {
  struct Case { int id; const char* text; };
  const std::vector<Case> cases = {
      {Spell::Fire1, "炎の系統の魔法。\n火の玉を敵１列に向けて投げつける。威力は小さい。"},
      {Spell::Sonic, "風の系統の魔法。\n空気の刃が敵の間を通過する。刃に近いほど威力が大きい。"},
      {Spell::Steadia2, "回復の系統の魔法。\n一定時間HPが徐々に回復する。"},
      {Spell::Stop2, "補助の系統の魔法。\n一定時間敵を動かなくする。"},
      {Spell::Ultimate, "無系統の魔法。\nどの様な攻撃かは謎だが、莫大なダメージを敵全体に与える。"},
      {Spell::Count, ""}};
  // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
  for (const Case& c : cases) EXPECT_STREQ(MagicInfoText(c.id), c.text) << c.id;
}

TEST(MagicTableData, FieldScenesListOnlyTheHeals) {
  for (int id = 0; id < Spell::Count; ++id) {
    // Decides the map and dungeon only: battle lists every id, and town none, heals included.
    const bool heal = id == Spell::Heal1 || id == Spell::Heal2 || id == Spell::Heal3;
    EXPECT_TRUE(SpellListedIn(id, Scene::Battle)) << id;
    EXPECT_EQ(SpellListedIn(id, Scene::WorldMap), heal) << id;
    EXPECT_EQ(SpellListedIn(id, Scene::Dungeon), heal) << id;
    EXPECT_FALSE(SpellListedIn(id, Scene::Town)) << id;
  }
}

TEST(ItemTableData, ListsPerScene) {
  struct Case { Scene scene; std::vector<int> ids; };
  const std::vector<Case> cases = {
      {Scene::Battle, {0, 1, 2, 3, 7, 8, 9, 11, 12, 13, 16, 18, 19}},
      {Scene::WorldMap, {0, 1, 3, 4, 5, 6, 7, 9, 11, 12, 14, 15, 16, 18, 19, 20}},
      {Scene::Dungeon, {0, 1, 3, 4, 5, 6, 7, 9, 11, 12, 14, 15, 16, 17, 18, 19, 20}},
      {Scene::Flight, {}}};
  for (const Case& c : cases) {
    std::vector<int> listed;
    // Starts one below the first id and ends one past the last, so an out-of-range id that is
    // wrongly accepted lands in the list and fails the comparison.
    for (int id = -1; id <= Item::Count; ++id)
      if (ItemListedIn(id, c.scene)) listed.push_back(id);
    EXPECT_EQ(listed, c.ids) << SceneName(c.scene);
  }
}

TEST(ItemTableData, StockableItemsAreExactlyTheKeyableOnes) {
  // The ids are gathered in rising order, so the expected lists must be sorted too.
  const std::vector<int> stockable = {0, 1, 2, 3, 9, 11, 12, 13, 18, 19};
  std::vector<int> got;
  for (int id = 0; id < Item::Count; ++id)
    if (ItemTable[id].stockable) got.push_back(id);
  EXPECT_EQ(got, stockable);
  std::vector<int> keys;
  for (int id = 0; id < Item::Count; ++id)
    if (IsKeyItem(id)) keys.push_back(id);
  EXPECT_EQ(keys, (std::vector<int>{4, 5, 14, 15, 20}));
  EXPECT_STREQ(ItemName(Item::Lavender), "ラベンダー");
  EXPECT_STREQ(ItemName(Item::SecretBook2), "秘密の魔法書２");
  EXPECT_STREQ(ItemName(21), "");
  EXPECT_STREQ(ItemName(-1), "");
}

}  // namespace
}  // namespace game
