// Hits on enemies, drops and the three ends of a battle: victory (the last
// enemy fallen), fleeing (key D) and game over (hit points at 0 or less).
// DamageAtaeru(tb, dmg) is declared with the loop's phases (battle_phases.h):
// it applies a hit to the living enemy in slot tb with its message, hit sound
// and floating number, the water spirit's dying state, and on a defeat the
// experience (with any level-ups), the drop roll and the victory check.
#pragma once

#include "battle/battle_phases.h"
#include "battle/magic_calls.h"

namespace game {

// ItemMotteruka — "does it carry an item?": rolls the drop of the enemy in slot
// `tb` and draws a frame.
void ItemMotteruka(int tb);

// A frame of the battle while its window is shown: a message written just
// before the battle stands still is seen during the stand-still.
void FrameBeforeStandStill();

// Collects the drop in slot `k`: the item music, one more of the item (a
// count at 255 stays 255), the message, the chest gone from the field, a
// frame and a pump, then 2 seconds in which the battle stands still.
void CollectDrop(int k);

// Zenmetusitaka — "are they all down?": the victory check; nothing while any
// slot below EnemyCount is alive, else the victory.
void Zenmetusitaka();

enum class BattleEnd { Victory, Flee, GameOver };

// BattleEndSequence — runs one end of the battle: the victory (drops collected,
// victory music for 3 seconds, the return to the scene it came from), fleeing
// (success or the 3-second lock; "逃げられない！！" from a boss) or the game over
// (which never returns).
void BattleEndSequence(BattleEnd how);

// All shots free, enemy counters zeroed, every enemy dead, every drop slot
// empty (after a victory and after fleeing successfully).
void ClearBattleTables();

// Shows the scene the battle came from with its music: the final boss's
// victory the town with the ending music, else the world map or the dungeon.
void ReturnFromBattle(bool victory);

}  // namespace game
