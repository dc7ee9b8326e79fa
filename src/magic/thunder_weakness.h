// The weakness of Thunder 1 and Thunder 2: the enemy kind 6 in an ordinary
// battle and the water spirit in a boss battle take the weak formula and are
// named with "はサンダーに弱い".
#pragma once

namespace game::spell {

// The enemy in slot k is weak to thunder.
bool WeakToThunder(int k);
// One hit of a thunder pass on slot k: the normal damage, or for a weak enemy
// the weak damage (each computed with a variation of its own) and the line.
// normal and weak are the fixed parts: damage = part + V.
void ThunderHit(int k, double normal, double weak);

}  // namespace game::spell
