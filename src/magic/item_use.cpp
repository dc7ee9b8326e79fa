// The effect of every item, shared by the item window and the battle's Q and
// W keys.
#include <string>

#include "battle/battle_f.h"
#include "state/hero_stats.h"
#include "battle/magic_calls.h"
#include "frame/music_player.h"
#include "state/item_table.h"
#include "magic/magic_use.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/scenes.h"

namespace game {
namespace {

std::string UsedLine(const ItemRow& row) { return std::string("Fenuは、[") + row.name + "]を使った！！"; }

// A raised maximum: the new value Int(old × factor) written, the gain returned.
long RaiseMaximum(Stat maximum, double factor) {
  HeroStats& s = Stats();
  const long old = s.Value(maximum);
  s.SetValue(maximum, static_cast<long>(plat::Int(static_cast<double>(old) * factor)));
  return s.Value(maximum) - old;
}

void TakeOne(int id) {
  if (G.ItemCount[id] > 0) --G.ItemCount[id];
}

// Empties each item stock slot whose item is no longer owned.
void EmptyGoneStockSlots() {
  for (StockSlot& slot : Stats().ISt) {
    if (slot.Empty()) continue;
    const long id = ReadNumber(slot.tag);
    if (id < 0 || id >= Item::Count || G.ItemCount[id] == 0) slot.Clear();
  }
}

// Heals, raises and the sealed spells' books: maximum, floating number,
// value, message, one item taken.
void UseOrdinary(int id, const ItemRow& row) {
  HeroStats& s = Stats();
  long gain = 0;
  if (id == Item::PhysicalUp) gain = RaiseMaximum(Stat::HpM, 1.1);
  if (id == Item::MagicNut) gain = RaiseMaximum(Stat::MpM, 1.3);
  if (row.popupKind != 0 && BattleShown()) {
    AddPopup(static_cast<int32_t>(row.popupValue == kPopupGain ? gain : row.popupValue), G.HeroX + 20,
             G.HeroY + 20, row.popupKind);
    plat::Pump();
  }
  std::string result;
  switch (id) {
    case Item::Candy: s.Add(Stat::Hp, 50); result = "HPが50ポイント回復した！！"; break;
    case Item::Herb: s.Add(Stat::Mp, 30); result = "MPが30ポイント回復した！！"; break;
    case Item::PhysicalUp:
      s.Add(Stat::Hp, gain);
      result = "最大HPが" + std::to_string(gain) + "ポイントアップした！！";
      break;
    case Item::SecretBook:
      G.MagicLearned[Spell::Sonic] = kTrue;
      result = "Fenuは、封印魔法「ソニック」を覚えた！！";
      break;
    case Item::FireBullet:
    case Item::WaterBullet:
      s.Add(Stat::Kou, 15);
      result = "光の弾に力を与えた！\n攻撃力が15ポイントアップした！！";
      break;
    case Item::MagicNut:
      s.Add(Stat::Mp, gain);
      result = "最大MPが" + std::to_string(gain) + "ポイントアップした！！";
      break;
    case Item::Chocolate: s.Add(Stat::Hp, 300); result = "HPが300ポイント回復した！！"; break;
    case Item::Lavender: s.Add(Stat::Mp, 150); result = "MPが150ポイント回復した！！"; break;
    case Item::SecretBook2:
      G.MagicLearned[Spell::AttackSeal] = kTrue;
      result = "Fenuは、封印魔法「アタックシール」を覚えた！！";
      break;
    case Item::AromaCandle: s.Add(Stat::Mp, 300); result = "MPが300ポイント回復した！！"; break;
    case Item::Heart:
      s.SetValue(Stat::Hp, s.Value(Stat::HpM));
      s.SetValue(Stat::Mp, s.Value(Stat::MpM));
      result = "HP、MPが全回復した！！";
      break;
    default: break;
  }
  SetInfoMessage(UsedLine(row) + "\n" + result);
  TakeOne(id);
}

// The experience items: the message first, then the game held still for half
// a second, then the experience with any level-ups.
void UseExperience(int id, const ItemRow& row) {
  const long amount = id == Item::Exp200 ? 200 : 1500;
  SetInfoMessage(UsedLine(row) + "\n経験値が" + std::to_string(amount) + "ポイントアップした！！");
  plat::Pump();
  plat::Wait(0.5);
  Stats().Add(Stat::Sc, amount);
  TakeOne(id);
}

void UseWithoutEffect(const ItemRow& row) { SetInfoMessage(UsedLine(row) + "\nしかし、効果がなかった。"); }

bool InWaterSpiritBattle() { return IsSet(G.BossBattle) && G.BossNo == Boss::WaterSpirit; }

// The blue sword: the finishing blow on the dying water spirit. While the
// spirit still stands the sword is kept (the spirit cannot be finished
// without it) and the use has no effect.
void UseBlueSword(const ItemRow& row) {
  if (!InWaterSpiritBattle() || G.EnemyHp[0] > 0) {
    UseWithoutEffect(row);
    return;
  }
  SetInfoMessage(UsedLine(row));
  G.BlueSwordUsed = kTrue;
  plat::Pump();
  TakeOne(Item::BlueSword);
}

// The magic feather: out of the dungeon to the world map at the unchanged
// world position, with the world map's music.
void UseFeather() {
  PlayMusic(G.MusicMap, 1);
  SceneWindow(Scene::Dungeon).Unload();
  ShowScene(Scene::WorldMap);
}

}  // namespace

bool BattleShown() {
  for (Scene field : {Scene::WorldMap, Scene::Dungeon})
    if (SceneRegistered(field) && SceneWindow(field).Visible()) return false;
  return BattleF().Visible();
}

ItemUseEnd UseItem(int id) {
  const ItemRow* row = ItemRowOf(id);
  if (!row) return ItemUseEnd::Done;
  switch (id) {
    case Item::Exp200:
    case Item::Exp1500: UseExperience(id, *row); break;
    case Item::BlueSword: UseBlueSword(*row); break;
    case Item::MagicFeather: UseFeather(); return ItemUseEnd::LeftDungeon;
    default:
      if (IsKeyItem(id))
        UseWithoutEffect(*row);
      else
        UseOrdinary(id, *row);
      break;
  }
  EmptyGoneStockSlots();
  return ItemUseEnd::Done;
}

}  // namespace game
