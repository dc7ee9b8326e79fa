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

// Starts decoding the pictures every run shows early (the title, the world
// map's tiles, the hero and the battle sheets the world map's window loads)
// on a thread of their own. Called first thing, so the start-up finds them
// decoded while it sets up.
void DecodeStartUpPicturesAhead();
