// Start-up hooks: operations of an upper folder that a lower folder runs
// (the prologue starting a new game on the world map, the load window
// returning to the world map after a load). The upper folder registers each
// once at start-up; running a hook nobody registered is a programming error
// and throws std::logic_error instead of doing nothing.
#pragma once

#include <functional>

namespace game {

enum class Hook {
  StartNewGame,     // a new game on the world map
  ResumeAfterLoad,  // back to the world map once a save was put back
};

// A readable name ("StartNewGame", ...) for messages.
const char* HookName(Hook h);

// Registers what a hook runs; a second registration replaces the first.
void SetHook(Hook h, std::function<void()> run);
bool HookSet(Hook h);
// Runs the hook; throws std::logic_error when it was never set.
void RunHook(Hook h);

// Forgets every hook (program state reset).
void ResetHooks();

}  // namespace game
