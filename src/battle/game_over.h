// The game-over sequence: started inside the write that takes Hp to 0 or
// below; it ends the program.
#pragma once

namespace game {

void GameOverSequence();

// Forgets that the sequence ran (program state reset).
void ResetGameOverSequence();

}  // namespace game
