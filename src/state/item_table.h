// ItemTable — the 21 kinds of items by id (the index into ItemCount, the
// item data of an item list entry and the tag of an item stock slot).
//
// A pure data table: the battle reads it for drops, pick-ups and the Q and W
// keys; the item window for its list and every use.
#pragma once

#include <cstdint>

#include "state/ids.h"
#include "state/scenes.h"

namespace game {

// Whether one use takes an item. The blue sword is taken only in the water
// spirit's battle (its use there is the finishing blow).
enum class ItemUsedUp { Yes, No, InSpiritBattle };

// The scenes whose A key lists an item (bits of ItemRow::lists).
inline constexpr uint8_t kListBattle = 1;
inline constexpr uint8_t kListWorldMap = 2;
inline constexpr uint8_t kListDungeon = 4;

// The floating number of a use whose value is the gain of a raised maximum.
inline constexpr int kPopupGain = -1;

struct ItemRow {
  const char* name;         // list entry, stock caption and use message
  int16_t popupKind;        // 0 none, 1 heal (green), 2 maximum raised (cyan)
  int popupValue;           // the number shown, or kPopupGain
  ItemUsedUp usedUp;
  bool stockable;           // the stock buttons are enabled for it
  uint8_t lists;            // kListBattle | kListWorldMap | kListDungeon
  const char* description;  // the item window's information label
};

extern const ItemRow ItemTable[Item::Count];

// The row of item `id`, or nullptr for an id outside 0 to 20.
const ItemRow* ItemRowOf(int id);

// The name of item `id`; "" for any other id.
const char* ItemName(int id);

// Whether the item window opened over `opener` lists item `id` when owned.
bool ItemListedIn(int id, Scene opener);

// The key items (4, 5, 14, 15, 20): a use only answers that it had no effect.
bool IsKeyItem(int id);

}  // namespace game
