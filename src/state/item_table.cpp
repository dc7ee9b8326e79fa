/*
 * Holds the fixed table of items and answers questions about them by id. The id is the row's
 * index, so the row order must match the Item constants. Name and list queries go through
 * ItemRowOf, which does the bounds check, while IsKeyItem compares ids directly.
 */
#include "state/item_table.h"

namespace game {
namespace {

using U = ItemUsedUp;
constexpr uint8_t B = kListBattle, M = kListWorldMap, D = kListDungeon;

}  // namespace

// The declared size rejects an extra row at compile time, but a row left out of the middle still
// compiles and shifts later items onto wrong ids.
const ItemRow ItemTable[Item::Count] = {
    {"キャンディ", 1, 50, U::Yes, true, B | M | D, "甘いお菓子。HPを少し回復する。"},
    {"ハーブ", 1, 30, U::Yes, true, B | M | D, "いい香りのする葉。MPを少し回復する。"},
    {"経験値アップ200", 0, 0, U::Yes, true, B,
     "冒険者が残した経験の塊（!?）その名の通り、経験値をアップさせる。"},
    {"フィジカルアップ", 2, kPopupGain, U::Yes, true, B | M | D,
     "力がみなぎってくる不思議な香水。最大HPを10％アップさせる。"},
    {"宮殿の倉庫の鍵", 0, 0, U::No, false, M | D, "宮殿の倉庫を開けるのに必要な鍵。"},
    {"ヒミツのメモ", 0, 0, U::No, false, M | D,
     "ファーストタウンのヒミツについて書かれたメモ。ファーストタウンのどこかで・・・？"},
    {"秘密の魔法書", 0, 0, U::Yes, false, M | D, "封印された魔法の１つ。使うと魔法「ソニック」を覚える。"},
    {"青い剣", 0, 0, U::InSpiritBattle, false, B | M | D, "古代遺跡から発掘された剣。ある敵に使うと・・・"},
    {"火の弾", 2, 15, U::Yes, false, B, "光の弾に力を与える。攻撃力がアップする。"},
    {"魔法の木の実", 2, kPopupGain, U::Yes, true, B | M | D, "「魔法の木」という木の実。MPの最大値がアップする。"},
    {"水の弾", 2, 15, U::Yes, false, 0, "光の弾に力を与える。攻撃力がアップする。"},
    {"チョコレート", 1, 300, U::Yes, true, B | M | D, "甘いお菓子。HPをかなり回復する。"},
    {"ラベンダー", 1, 150, U::Yes, true, B | M | D, "いい香りのする葉。MPをかなり回復する。"},
    {"経験値アップ1500", 0, 0, U::Yes, true, B,
     "冒険者が残した経験の塊（!?）その名の通り、経験値をアップさせる。"},
    {"聖なる器", 0, 0, U::No, false, M | D, "聖なる道具の１つ目。"},
    {"聖なる銅像", 0, 0, U::No, false, M | D, "聖なる道具の２つ目。"},
    {"秘密の魔法書２", 0, 0, U::Yes, false, B | M | D,
     "封印された魔法の１つ。使うと魔法「アタックシール」を覚える。"},
    {"魔法の羽", 0, 0, U::No, false, D, "不思議な羽。使うとダンジョンから脱出できる。"},
    {"アロマキャンドル", 1, 300, U::Yes, true, B | M | D, "いい香りのするロウソク。MPをほぼ全回復する。"},
    {"ハート", 0, 0, U::Yes, true, B | M | D, "使うとHP、MPを全回復する。"},
    {"聖なるダイア", 0, 0, U::No, false, M | D, "聖なる道具の３つ目。"},
};

// Ids outside 0 to 20 give null, which the callers below turn into an empty name or false.
const ItemRow* ItemRowOf(int id) { return id >= 0 && id < Item::Count ? &ItemTable[id] : nullptr; }

const char* ItemName(int id) {
  const ItemRow* row = ItemRowOf(id);
  return row ? row->name : "";
}

// Tests the opener's bit in the row's list mask. Fire bullet (8) carries only the battle bit, so
// it is listed in battle and nowhere else; water bullet (10) has mask 0 and is never listed.
bool ItemListedIn(int id, Scene opener) {
  const ItemRow* row = ItemRowOf(id);
  if (!row) return false;
  switch (opener) {
    case Scene::Battle: return (row->lists & kListBattle) != 0;
    case Scene::WorldMap: return (row->lists & kListWorldMap) != 0;
    case Scene::Dungeon: return (row->lists & kListDungeon) != 0;
    default: return false;
  }
}

// Spelled out by id because U::No alone does not decide it: the magic feather has that value too
// but is not a key item.
bool IsKeyItem(int id) {
  return id == Item::StoreroomKey || id == Item::SecretMemo || id == Item::HolyVessel ||
         id == Item::HolyStatue || id == Item::HolyDiamond;
}

}  // namespace game
