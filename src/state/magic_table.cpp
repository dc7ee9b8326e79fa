/*
 * Holds the fixed data of the spells and answers lookups on it by id. MagicRowOf is the range
 * check that the other id lookups go through, so an unknown id ends as nullptr, an empty text or
 * false instead of a read past the table. The information texts are joined from the school line
 * and the description once, then shared by later calls.
 */
#include "state/magic_table.h"

#include <array>
#include <string>

namespace game {
namespace {

using K = MagicKind;
using S = MagicSchool;

}  // namespace

// A row's position is its spell id, so rows may not be reordered or inserted without changing the
// ids to match. A missing row would still compile but leave null texts at the end, which
// MagicInfoText would then try to join. The kind is set per row and does not follow from the
// school: Fire 1 and 2 are aimed, Fire 3 is confirmed.
const MagicRow MagicTable[Spell::Count] = {
    {"ファイア", 1, "ファイア LV-1", "ファイア レベル1", 4, S::Fire, K::Aimed,
     "火の玉を敵１列に向けて投げつける。威力は小さい。"},
    {"アイス", 1, "アイス LV-1", "アイス レベル1", 7, S::Ice, K::Aimed,
     "雪の固まりを敵にぶつける。威力は小さい。"},
    {"ヒール", 1, "ヒール LV-1", "ヒール レベル1", 5, S::Healing, K::Immediate, "HPを少し回復する。"},
    {"サンダー", 1, "サンダー LV-1", "サンダー レベル1", 13, S::Thunder, K::Confirmed,
     "敵全体に雷を落とす。威力は小さい。"},
    {"ファイア", 2, "ファイア LV-2", "ファイア レベル2", 17, S::Fire, K::Aimed,
     "炎の柱を中範囲の敵１列にぶつける。威力はかなり大きい。"},
    {"ソニック", 1, "ソニック LV-1", "ソニック レベル1", 46, S::Wind, K::Confirmed,
     "空気の刃が敵の間を通過する。刃に近いほど威力が大きい。"},
    {"スピード", 1, "スピード LV-1", "スピード レベル1", 8, S::Support, K::Immediate,
     "一定時間攻撃準備を100％にする。"},
    {"ストップ", 1, "ストップ LV-1", "ストップ レベル1", 7, S::Support, K::Immediate,
     "一定時間敵を動かなくする。"},
    {"ステディア", 1, "ステディア LV-1", "ステディア レベル1", 17, S::Healing, K::Immediate,
     "一定時間HPが徐々に回復する。"},
    {"アイス", 2, "アイス LV-2", "アイス レベル2", 20, S::Ice, K::Aimed,
     "広範囲の敵に巨大な氷の結晶をぶつける。威力はかなり大きい。"},
    {"サンダー", 2, "サンダー LV-2", "サンダー レベル2", 22, S::Thunder, K::Confirmed,
     "雷雲が敵全体を覆う。発生した回数ほどダメージが大きい。"},
    {"アタックシール", 1, "アタックシール LV-1", "アタックシール レベル1", 83, S::Support, K::Immediate,
     "Fenuを強力なシールドで覆う。"},
    {"ヒール", 2, "ヒール LV-2", "ヒール レベル2", 14, S::Healing, K::Immediate, "HPをかなり回復する。"},
    {"ファイア", 3, "ファイア LV-3", "ファイア レベル3", 41, S::Fire, K::Confirmed,
     "巨大な火の玉が敵全体を焼き尽くす。"},
    {"アイス", 3, "アイス LV-3", "アイス レベル3", 45, S::Ice, K::Confirmed,
     "とても多くのつららが降り注ぎ、敵全体を攻撃する。"},
    {"サンダー", 3, "サンダー LV-3", "サンダー レベル3", 41, S::Thunder, K::Confirmed,
     "地面から空へと強力な電流を発生させ、敵全体を攻撃する。"},
    {"スピード", 2, "スピード LV-2", "スピード レベル2", 13, S::Support, K::Immediate,
     "一定時間攻撃準備を100％にする。"},
    {"ストップ", 2, "ストップ LV-2", "ストップ レベル2", 12, S::Support, K::Immediate,
     "一定時間敵を動かなくする。"},
    {"ヒール", 3, "ヒール LV-3", "ヒール レベル3", 23, S::Healing, K::Immediate, "HPを全回復する。"},
    {"ステディア", 2, "ステディア LV-2", "ステディア レベル2", 29, S::Healing, K::Immediate,
     "一定時間HPが徐々に回復する。"},
    {"アルティメット", 1, "アルティメット LV-1", "アルティメット レベル1", 231, S::None, K::Confirmed,
     "どの様な攻撃かは謎だが、莫大なダメージを敵全体に与える。"},
};

const MagicRow* MagicRowOf(int id) {
  return id >= 0 && id < Spell::Count ? &MagicTable[id] : nullptr;
}

const char* SchoolLine(MagicSchool school) {
  switch (school) {
    case S::Fire: return "炎の系統の魔法。";
    case S::Ice: return "氷の系統の魔法。";
    case S::Healing: return "回復の系統の魔法。";
    case S::Thunder: return "雷の系統の魔法。";
    case S::Wind: return "風の系統の魔法。";
    case S::Support: return "補助の系統の魔法。";
    case S::None: return "無系統の魔法。";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

const char* MagicInfoText(int id) {
  // Built on the first call and kept until the program ends, so the returned pointers stay valid
  // and callers must not free them.
  static const std::array<std::string, Spell::Count> texts = [] {
    std::array<std::string, Spell::Count> t;
    for (int i = 0; i < Spell::Count; ++i)
      t[i] = std::string(SchoolLine(MagicTable[i].school)) + "\n" + MagicTable[i].description;
    return t;
  }();
  // The id is checked before `texts` is indexed, since operator[] checks nothing.
  const MagicRow* row = MagicRowOf(id);
  return row ? texts[id].c_str() : "";
}

bool SpellListedIn(int id, Scene opener) {
  if (!MagicRowOf(id)) return false;
  if (opener == Scene::Battle) return true;
  // Compared by id and not by school, because Steadia is also of the Healing school but is not
  // listed here. Flight and Town fall through to false, so no spell is listed over them.
  if (opener == Scene::WorldMap || opener == Scene::Dungeon)
    return id == Spell::Heal1 || id == Spell::Heal2 || id == Spell::Heal3;
  return false;
}

}  // namespace game
