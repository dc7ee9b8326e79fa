#include "state/game_state.h"

namespace game {

GameState G{};

}  // namespace game
