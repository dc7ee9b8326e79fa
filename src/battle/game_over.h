// The game-over sequence: started inside the write that takes Hp to 0 or
// below; it ends the program.
#pragma once

namespace game {

void GameOverSequence();

}  // namespace game
