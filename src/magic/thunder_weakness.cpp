/*
 * Decides whether an enemy is weak to thunder and deals the matching damage through the shared
 * hit.
 */
#include "magic/thunder_weakness.h"

#include "magic/spell_frame.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game::spell {

bool WeakToThunder(int k) {
  // In a boss battle the slot's kind is not read, so each slot gives the same answer.
  if (IsSet(G.BossBattle)) return G.BossNo == 1;
  return G.EnemyKind[k] == 6;
}

void ThunderHit(int k, double normal, double weak) {
  double damage = normal + Variation();
  if (WeakToThunder(k)) {
    // A second variation is drawn, so a weak enemy's hit uses two random numbers.
    damage = weak + Variation();
    BossLine(k, "はサンダーに弱い");
  }
  Hit(k, damage);
}

}  // namespace game::spell
