// Registers the game's start-up as the program entry (plat::SetProgramEntry)
// and its hooks. Called by main and by the headless driver before the run.
#pragma once

// The program entry, the platform hooks and every folder's scene windows and
// start-up hooks (RegisterGameScenes).
void RegisterGame();

// Only the scene windows and start-up hooks of every folder: what a test
// needs to move between windows without the program's entry and its close
// and help hooks.
void RegisterGameScenes();
