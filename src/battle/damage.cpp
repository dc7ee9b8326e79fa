/*
 * Settles one hit on an enemy slot: hit points come off, then sound, message and floating number
 * follow, and a kill adds experience, clears the slot and may leave a drop before the test for
 * victory. Control runs from DamageAtaeru through ItemMotteruka to Zenmetusitaka, so a drop is
 * recorded before the battle can end. Boss 1 leaves this path early until BlueSwordUsed is set.
 */
#include <string>

#include "battle/battle_end.h"
#include "battle/battle_f.h"
#include "frame/sound_module.h"
#include "platform/events.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"

namespace game {
namespace {

constexpr uint8_t kFireBullet = 8;

// The water spirit (boss 1) cannot fall to ordinary hits: it stays alive,
// dying at -1 hit points, until the blue sword finishes it.
bool WaterSpiritDying(int tb) {
  return IsSet(G.BossBattle) && G.BossNo == Boss::WaterSpirit && G.EnemyHp[tb] < 1;
}

}  // namespace

void DamageAtaeru(uint8_t tb, int16_t dmg) {
  if (tb >= 10) plat::Raise(plat::kSubscript);
  BattleFWindow& w = BattleF();
  int damage = dmg;
  // Damage below 1 becomes 1 or 0 with nearly even chances: r = 0.3 gives Int(0.59) = 0, r = 0.7
  // gives Int(1.39) = 1.
  if (damage < 1) damage = static_cast<int>(plat::Int(1.99999 * plat::Rnd())) == 1 ? 1 : 0;
  G.EnemyHp[tb] -= damage;
  if (WaterSpiritDying(tb)) {
    if (G.BlueSwordUsed == 0) {
      SoundPlay(G.SndEnemyHit);
      SetInfoMessage("水の精霊の瀕死による状態変化！\nこれ以上ダメージを与えても無駄！\n何かでとどめを刺さなければ・・・。");
      G.EnemyHp[tb] = -1;
      return;
    }
    // The flag is used up here, and control goes on to the defeat steps below instead of
    // returning.
    G.BlueSwordUsed = 0;
    Item7Anime();
  } else {
    if (G.EnemyHp[tb] > 0) {
      if (damage > 0) {
        SetInfoMessage(G.EnemyName[tb] + "\n残りHP: " + std::to_string(G.EnemyHp[tb]) + "/" +
                       std::to_string(G.EnemyHpMax[tb]));
        w.InfoMsgShow();
      } else {
        SetInfoMessage("ミス！");
      }
    }
    SoundPlay(G.SndEnemyHit);
    const int x = G.EnemyX[tb] + 10 + static_cast<int>(plat::Int(20 * plat::Rnd()));
    const int y = G.EnemyY[tb] + 10 + static_cast<int>(plat::Int(20 * plat::Rnd()));
    AddPopup(damage, x, y, 0);
    plat::Pump();
    plat::Pump();
  }
  if (G.EnemyHp[tb] > 0) return;
  // The experience first: its level-ups show before the defeat message.
  Stats().Add(Stat::Sc, G.EnemyExp[tb]);
  // Must be cleared before Zenmetusitaka, which takes any slot still alive as a battle still
  // running.
  G.EnemyAlive[tb] = 0;
  SetInfoMessage(G.EnemyName[tb] + "を倒した！！");
  w.DrawKyara();
  ItemMotteruka(tb);
  Zenmetusitaka();
}

void ItemMotteruka(int tb) {
  const int roll = static_cast<int>(plat::Int(19.99999 * plat::Rnd()));
  int drop = NoDrop;
  if (!IsSet(G.BossBattle)) {
    const int kind = G.EnemyKind[tb];
    // One of the 20 equally likely rolls has to match, so a drop comes about once in 20 kills.
    if (kind >= 1 && kind <= 13 && roll == 9) {
      const int m = kind == 2 ? 1 : 0;
      // Kind 2 draws from Int(1.99999 * r), giving 0 or 1; the other kinds get 0.
      drop = static_cast<int>(plat::Int((m + 0.99999) * plat::Rnd()));
    }
  } else if (G.BossNo == Boss::WillOWisp) {
    drop = kFireBullet;
  }
  if (drop < NoDrop) {
    G.DropItem[tb] = static_cast<uint8_t>(drop);
    G.DropX[tb] = G.EnemyX[tb];
    G.DropY[tb] = G.EnemyY[tb];
  }
  BattleF().DrawKyara();
}

void Zenmetusitaka() {
  for (int i = 0; i < G.EnemyCount && i < 10; ++i)
    if (IsSet(G.EnemyAlive[i])) return;
  BattleEndSequence(BattleEnd::Victory);
}

}  // namespace game
