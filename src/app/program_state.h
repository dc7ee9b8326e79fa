// One reset of the whole program state, as at program start: the game state
// G, the hero's statistics, every window (unloaded; its own variables return
// to their initial values at its next load), the one-shot statics of the
// folders, the scene and start-up hook registrations, the event queue, the
// message boxes, the random generator and the platform hooks. What the caller
// installs itself (backend, audio backend, program folder) stays. Used by the
// headless driver before a run and by the tests around each case; register
// the game again afterwards (RegisterGame or RegisterGameScenes).
#pragma once

void ResetProgramState();
