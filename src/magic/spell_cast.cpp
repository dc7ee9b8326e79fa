// The immediate spells, cast from the magic window and by the E and R keys.
#include <string>

#include "battle/battle_f.h"
#include "state/hero_stats.h"
#include "battle/magic_calls.h"
#include "state/magic_table.h"
#include "magic/magic_use.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

// A heal of `base` + Int(Lv × r).
long HealAmount(long base) {
  // With level 10 and r = 0.75 the bonus is Int(7.5) = 7, so a base of 50 heals 57.
  const double lv = static_cast<double>(Stats().Value(Stat::Lv));
  return base + static_cast<long>(plat::Int(lv * plat::Rnd()));
}

}  // namespace

// An unknown id, or a spell that has to be aimed or confirmed, returns false before anything is
// changed or paid. The MP left is not compared with the cost here, so a caller has to settle that
// first.
bool CastImmediateSpell(int id) {
  const MagicRow* row = MagicRowOf(id);
  if (!row || row->kind != MagicKind::Immediate) return false;
  HeroStats& s = Stats();
  s.Add(Stat::Mp, -row->mp);
  // -1 marks a spell that heals nothing. 0 is a real result, given by Heal3 at full HP, and still
  // gets its floating number.
  long healed = -1;  // the floating number of a heal
  std::string result;
  switch (id) {
    case Spell::Heal1:
    case Spell::Heal2:
      healed = HealAmount(id == Spell::Heal1 ? 50 : 300);
      s.Add(Stat::Hp, healed);
      result = "HPが" + std::to_string(healed) + "ポイント回復した！！";
      break;
    case Spell::Heal3:
      // The difference is taken before HP is raised; afterwards it would be 0.
      healed = s.Value(Stat::HpM) - s.Value(Stat::Hp);
      s.SetValue(Stat::Hp, s.Value(Stat::HpM));
      result = "HPが全回復した！！";
      break;
    case Spell::Speed1:
    case Spell::Speed2:
      G.SpeedLevel = id == Spell::Speed1 ? 1 : 2;
      // Only the level and the start time are stored; the seconds named in the message are not
      // counted here.
      G.SpeedStart = plat::Timer();
      result = id == Spell::Speed1 ? "10秒間攻撃準備Max！！" : "20秒間攻撃準備Max！！";
      break;
    case Spell::Stop1:
    case Spell::Stop2:
      G.StopLevel = id == Spell::Stop1 ? 1 : 2;
      G.StopStart = plat::Timer();
      result = id == Spell::Stop1 ? "10秒間敵の動きが停止！！" : "20秒間敵の動きが停止！！";
      break;
    case Spell::Steadia1:
    case Spell::Steadia2:
      G.SteadiaLevel = id == Spell::Steadia1 ? 1 : 2;
      G.SteadiaStart = plat::Timer();
      result = "30秒間HPが徐々に回復！！";
      break;
    case Spell::AttackSeal:
      G.SealActive = kTrue;
      G.SealDurability = 10;
      result = "Fenuはシールドに包まれた！";
      break;
    default: break;
  }
  SetInfoMessage(std::string("Fenuは、[") + row->messageName + "]を唱えた！！\n" + result);
  // The message is set wherever the spell is cast, but the floating number belongs to the battle
  // field and needs it shown.
  if (healed >= 0 && BattleShown()) {
    AddPopup(static_cast<int32_t>(healed), G.HeroX + 20, G.HeroY + 20, 1);
    plat::Pump();
  }
  return true;
}

}  // namespace game
