// What the enemies do in each step of the battle loop and how they hurt the
// hero: the chase, the aim in eight directions, the enemy shots, the contact
// and shot hits with knock-back and defence roll, the one second of safety
// after a hit, and the cursed diamond's aura. The loop's phases EnemyPhase,
// ContactPhase and EnemyShotPhase are declared in battle_phases.h.
#pragma once

#include "battle/battle_phases.h"

namespace game {

// One hit on the hero with the attack value `attack`: knock-back in ten
// rounds, the defence roll, the sound, number and message, the Hp write (game
// over at 0 or less) and the 0.1-second pumped wait.
void HeroHit(int attack);

// The cursed diamond's aura at a key-down (boss 4's battle only).
void DiamondAura();

// True for 1 second after LastHurtTime.
bool HeroSafe();

// Pixels an enemy shot moves along each axis it uses, by EnemyCount.
int EnemyShotSpeed(int enemyCount);

// One chase step: the 5-pixel move along x or y towards the hero; `r` picks
// the axis when neither is within 25 pixels.
struct Step {
  int dx = 0;
  int dy = 0;
};
Step ChaseStep(int enemyX, int enemyY, int heroX, int heroY, double r);

// The direction (1 down, then clockwise to 8 down-right) an enemy at
// (enemyX, enemyY) aims at the hero, `r` choosing among the three directions
// into the hero's quarter.
int AimDirection(int enemyX, int enemyY, int heroX, int heroY, double r);

// The movement of an enemy-shot direction (1 to 8) along x and y, one unit.
Step ShotHeading(int dir);

// The damage a blow of `attack` does through the defence `bou` with the
// random number r (before the 0-or-less coin).
long DefenceRoll(long attack, long bou, double r);

}  // namespace game
