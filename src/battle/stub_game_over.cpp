#include "battle/game_over.h"

namespace game {

void GameOverSequence() {}

}  // namespace game
