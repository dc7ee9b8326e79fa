// The parts of a battle step and of the battle window's input that the enemy,
// hero and damage code provides. The battle loop calls them in its order;
// each runs only when its switch is on (see BattleFWindow::BT_TimerStep).
#pragma once

#include <cstdint>

namespace game {

// Step 4b: movement and firing of every enemy slot 0 to EnemyCount - 1.
void EnemyPhase();
// Step 4c: the contact hits (the loop calls it only when at least one second
// has passed since LastHurtTime).
void ContactPhase();
// Step 5: the hero's shots: moves and expiries, hits on enemies, obstacles.
void HeroShotPhase();
// Step 6: the enemy shots: moves, hits on the hero.
void EnemyShotPhase();

// DamageAtaeru — deal damage: a hit on the enemy in slot tb with damage dmg
// (the Attack Seal and the blue sword hook of the loop call it; so do shots
// and spells).
void DamageAtaeru(uint8_t tb, int16_t dmg);

// The battle window's keys and the field's mouse (the window forwards them).
void BattleKeyDown(int keyCode, int shift);
void BattleKeyPress(int ch);
void BattleMainMouseMove(int x, int y);
void BattleMainClick();

}  // namespace game
