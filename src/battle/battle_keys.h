// The battle window's keys: the key-down handler (the hero's moves, the hit
// checks that follow every key, the pick-ups) and the key-press handler's
// shot (Enter) and fleeing (D). The battle window forwards its OnKeyDown and
// OnKeyPress to BattleKeyDown and BattleKeyPress (battle_phases.h):
//  - BattleKeyDown: arrows move the hero (5 pixels, 10 with exactly Shift),
//    then every key runs the hit checks and the pick-ups; ignored while the
//    hero is hurt, the input is locked or the game is over;
//  - BattleKeyPress (battle_commands.cpp): Enter fires; the letter keys open
//    the item and magic windows, flee, use the stocked items and spells and
//    give up a spell that waits for its target.
#pragma once

#include "battle/battle_phases.h"

namespace game {

// LastFireKeyTime — when the last shot was fired (seconds since midnight; 0 at
// the start): a value of the battle window.
extern float LastFireKeyTime;

// Enter: one shot from the first free slot below MaxShots, at most one every
// 0.1 seconds, with the power of the current attack readiness.
void FireShot();

// The hit checks after a key: once the hero is safe no longer, the cursed
// diamond's aura, then every touching enemy, then every enemy shot on him.
void HitChecksAtKey();

// The chests under the hero are picked up, each with the item music and a
// 2-second stand-still; the last may end the battle.
void PickUpDrops();

}  // namespace game
