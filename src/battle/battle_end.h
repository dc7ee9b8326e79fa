// Hits on enemies, drops and the three ends of a battle: victory (the last
// enemy fallen), flight (key D) and game over (hit points at 0 or less).
#pragma once

namespace game {

// Applies a hit of `dmg` to the living enemy in slot `tb` (0 to 9): the
// message, the hit sound and the floating number, the water spirit's dying
// state, and on a defeat the experience (with any level-ups), the drop roll
// and the victory check.
void DamageAtaeru(int tb, int dmg);

// Rolls the drop of the enemy in slot `tb` and draws a frame.
void ItemMotteruka(int tb);

// The victory check: nothing while any slot below EnemyCount is alive, else
// the victory.
void Zenmetusitaka();

enum class BattleEnd { Victory, Flight, GameOver };

// Runs one end of the battle: the victory (drops collected, victory music for
// 3 seconds, the return to the scene it came from), the flight (success or the
// 3-second lock; "逃げられない！！" from a boss) or the game over (which never
// returns).
void BattleEndSequence(BattleEnd how);

// All shots free, enemy counters zeroed, every enemy dead, every drop slot
// empty (after a victory and a successful flight).
void ClearBattleTables();

// Shows the scene the battle came from with its music: the final boss's
// victory the town with the ending music, else the world map or the dungeon.
void ReturnFromBattle(bool victory);

}  // namespace game
