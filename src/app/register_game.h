// Registers the game's start-up as the program entry (plat::SetProgramEntry)
// and its hooks. Called by main and by the headless driver before the run.
#pragma once

void RegisterGame();
