#include "platform/clock.h"

#include <cmath>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/present.h"

namespace plat {

uint32_t TickCount() { return CurrentBackend().Ticks(); }
float Timer() { return static_cast<float>(CurrentBackend().SecondsOfDay()); }

double SecondsSince(double t) {
  double d = static_cast<double>(Timer()) - t;
  if (d < 0) d += 86400;
  return d;
}

// The waits run on the backend's monotonic clock, so neither midnight nor the
// tick wrap can make one last longer than its length.
void Wait(double seconds) {
  PresentNow();
  Backend& b = CurrentBackend();
  b.SleepUntil(b.NowMs() + seconds * 1000.0);
}

void WaitTicks(uint32_t ms) {
  PresentNow();
  Backend& b = CurrentBackend();
  b.SleepUntil(b.NowMs() + ms);
}

void WaitPumping(double seconds) {
  PresentNow();
  Backend& b = CurrentBackend();
  const double deadline = b.NowMs() + seconds * 1000.0;
  for (;;) {
    Pump();
    if (b.NowMs() >= deadline) return;
    double next = NextTimerDueMs();
    if (!QueueEmpty()) next = b.NowMs();
    if (next > b.NowMs()) PresentNow();  // a picture the pump left for later is shown before sleeping
    b.WaitEventUntil(next < deadline ? next : deadline);
  }
}

uint32_t WaitForStepTick(uint32_t stepStart, uint32_t periodMs) {
  Backend& b = CurrentBackend();
  const uint32_t passed = b.Ticks() - stepStart;  // modulo 2^32
  if (passed < periodMs) {
    PresentIfDue();  // the step's pump presents anything left
    b.SleepUntil(b.NowMs() + (periodMs - passed));
  }
  return b.Ticks();
}

void TypingPause() {
  PresentNow();
  Backend& b = CurrentBackend();
  b.SleepUntil(b.NowMs() + kTypingPauseMs);
}

void FramesFor(double seconds, const std::function<void()>& body) {
  FrameLoop paced;
  const double start = Timer();
  while (SecondsSince(start) < seconds) {
    body();
    Pump();
  }
}

}  // namespace plat
