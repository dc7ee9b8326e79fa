/*
 * Maps item ids to display names; the array order is the id, so moving an entry renames items.
 */
#include "battle/item_names.h"

namespace game {
namespace {

constexpr const char* kNames[kItemKinds] = {
    "キャンディ",     "ハーブ",       "経験値アップ200", "フィジカルアップ", "宮殿の倉庫の鍵",
    "ヒミツのメモ",   "秘密の魔法書", "青い剣",          "火の弾",           "魔法の木の実",
    "水の弾",         "チョコレート", "ラベンダー",      "経験値アップ1500", "聖なる器",
    "聖なる銅像",     "秘密の魔法書２", "魔法の羽",      "アロマキャンドル", "ハート",
    "聖なるダイア"};

}  // namespace

// Callers can print the result without a null test.
const char* ItemName(int id) { return id >= 0 && id < kItemKinds ? kNames[id] : ""; }

}  // namespace game
