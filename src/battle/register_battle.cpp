/*
 * Registers the battle window as a scene and resets battle variables that would otherwise outlive
 * a state reset.
 */
#include "battle/register_battle.h"

#include "battle/battle_f.h"
#include "battle/battle_keys.h"
#include "battle/game_over.h"
#include "state/scenes.h"

namespace game {

void RegisterBattleScene() { RegisterScene(Scene::Battle, BattleF()); }

void ResetBattleStatics() {
  ResetGameOverSequence();
  LastFireKeyTime = 0;
}

}  // namespace game
