// The one event queue, Pump(), the timer scheduler and the hooks the game
// fills (help, battle step, window close).
#pragma once

#include <functional>
#include <string>

#include "platform/backend.h"

namespace plat {

class Form;

// The original key codes.
namespace key {
inline constexpr int Backspace = 8, Enter = 13, Shift = 16, Ctrl = 17, Alt = 18, Esc = 27, Space = 32;
inline constexpr int Left = 37, Up = 38, Right = 39, Down = 40, F1 = 112;
inline constexpr int Digit0 = 48, A = 65, Z = 90;
inline constexpr int Numpad0 = 96, CapsLock = 20, Clear = 12, Home = 36, End = 35, PageUp = 33, PageDown = 34,
                     Insert = 45, Delete = 46, Tab = 9;
}  // namespace key
inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// The character a key gives with the shift state and Caps Lock (0: none).
int KeyPressChar(int keyCode, int shift, bool caps);

// Moves OS events into the queue, dispatches queued events one at a time,
// fires each due timer once and presents. An error escaping a handler ends
// the program as a FatalError.
void Pump();
// Posts an event for a window; it is dispatched at a later pump.
void PostActivate(Form* form);
void PostPaint(Form* form);
bool QueueEmpty();

// Top level: blocks until an event arrives or a timer is due.
void WaitForEventOrTimer();
// The top-level loop: a battle step when the step hook reports it has
// started, else wait and pump. Ends only by an exception (ProgramEnd).
[[noreturn]] void RunLoop();
void RunOneIteration();  // one pass of that loop
// For a handler that makes the top-level loop its own (the battle loop's
// first entry, which never returns): when other handlers still run below it
// (a pumping wait that would otherwise hold the loop back until it ends),
// the loop runs from here, as the top level, and this never returns; from a
// handler of the first level it returns at once and the loop below goes on.
void RunLoopFromHandler();

// Hooks. Step: returns true when it ran a step (the battle loop has started).
void SetStepHook(std::function<bool()> step);
void SetHelpHook(std::function<void()> help);   // F1 in any window
void SetCloseHook(std::function<void()> close); // the real window was closed; default throws ProgramEnd
void RequestHelp();
// Opens the help file with the system's viewer (headless: recorded).
void OpenHelpFile(const std::string& path);

// The earliest due time of an enabled timer of a loaded window (ms on the
// backend's clock), or a huge value.
double NextTimerDueMs();
// Resets the queue and the presentation state (tests, driver).
void ResetEvents();

}  // namespace plat
