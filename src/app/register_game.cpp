#include "app/register_game.h"

// The game's start-up is registered here once it exists; until then the
// platform's demo windows run.
void RegisterGame() {}
