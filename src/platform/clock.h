// The clocks and the waits. Every wait presents what was drawn before it.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

uint32_t TickCount();            // milliseconds, wraps at 2^32
float Timer();                   // seconds since midnight, single precision
double SecondsSince(double t);   // Timer() - t, plus 86400 across midnight

void Wait(double seconds);       // sleeps; nothing runs, input stays queued
void WaitTicks(uint32_t ms);     // sleeps until at least ms ticks have passed
void WaitPumping(double seconds);// pumps events and timers until the time is up
// The battle loop's step wait: sleeps until at least periodMs ticks have
// passed since stepStart (wrap-safe), never pumping. Returns TickCount().
uint32_t WaitForStepTick(uint32_t stepStart, uint32_t periodMs);
void TypingPause();              // the message window's pause after a character
inline constexpr double kTypingPauseMs = 15;  // 100 characters in about 1.5 s
// "For seconds repeat: body, pump": paced to the display by the pumps.
void FramesFor(double seconds, const std::function<void()>& body);

}  // namespace plat
