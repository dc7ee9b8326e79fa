// The end of the program: unloads Jingle (whose unload closes the player,
// frees the battle sound buffers and closes the sound device), then ends the
// program by throwing plat::ProgramEnd. Called by the bar's quit button, the
// end of the game-over sequence and the end of the ending.
#pragma once

namespace game {

[[noreturn]] void Shutdown();

}  // namespace game
