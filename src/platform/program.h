// The program's entry and its end: main and the headless driver both run the
// registered entry (the game's start-up) and then the top-level loop.
#pragma once

#include <functional>

namespace plat {

// The game's start-up (the first window's Load). Until one is registered
// the demo windows stand in.
void SetProgramEntry(std::function<void()> entry);
std::function<void()> ProgramEntry();

// Runs entry and the top-level loop until the program ends. Returns the
// exit code: 0 for ProgramEnd; 1 for a fatal error, after showing it in a
// message box.
int RunProgram();

// The platform's side of a fresh program: every window unloaded, the event
// queue and presentation, the message boxes and their responder, the step,
// help and close hooks, the program entry and the random generator as at
// start. The backend, the audio backend and the program folder stay.
void ResetPlatformState();

}  // namespace plat
