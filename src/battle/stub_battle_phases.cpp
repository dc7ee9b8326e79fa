// Stand-ins until the enemy, hero and damage code is merged.
#include "battle/battle_phases.h"

namespace game {

void EnemyPhase() {}
void ContactPhase() {}
void HeroShotPhase() {}
void EnemyShotPhase() {}
void DamageAtaeru(uint8_t, int16_t) {}
void BattleKeyDown(int, int) {}
void BattleKeyPress(int) {}
void BattleMainMouseMove(int, int) {}
void BattleMainClick() {}

}  // namespace game
