// The battle's part of the start-up registration: the battle window as the
// scene Scene::Battle.
#pragma once

namespace game {

void RegisterBattleScene();

// The battle's own variables outside the game state and its windows back to
// their values at program start: the one-shot game-over sequence and the
// time of the last shot key.
void ResetBattleStatics();

}  // namespace game
