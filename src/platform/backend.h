// What differs between running live and running headless: the time source,
// the OS event source, presenting the desktop, sleeping and the help opener.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <cstddef>

#include "platform/damage.h"
#include "platform/image.h"

namespace plat {

enum class InputKind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Wheel, Quit };

// One input event in the toolkit's terms: key codes are the original virtual
// key codes; positions are desktop pixels.
struct InputEvent {
  InputKind kind = InputKind::KeyDown;
  int key = 0;       // KeyDown/KeyUp
  int shift = 0;     // 1 Shift, 2 Ctrl, 4 Alt
  bool caps = false; // Caps Lock on
  bool repeat = false;
  int x = 0, y = 0;  // mouse
  int button = 1;    // 1 left, 2 right
  int wheel = 0;     // Wheel: positive = up
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Monotonic milliseconds since the backend started.
  virtual double NowMs() = 0;
  // The system tick count (wrapping) and the seconds since midnight.
  virtual uint32_t Ticks() = 0;
  virtual double SecondsOfDay() = 0;
  // Moves pending OS events into out.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
  // Sleeps until NowMs() >= deadline; never dispatches anything.
  virtual void SleepUntil(double deadlineMs) = 0;
  // At top level or in a pumping wait: blocks until an OS event arrives or the
  // deadline passes.
  virtual void WaitEventUntil(double deadlineMs) = 0;
  virtual void Present(const Image& desktop) = 0;
  // Presents a desktop of which only the given rectangle changed since the
  // last picture (the rest of it is what was presented before).
  virtual void PresentPart(const Image& desktop, int x, int y, int w, int h) {
    (void)x, (void)y, (void)w, (void)h;
    Present(desktop);
  }
  // Presents a desktop of which only the given rectangles changed (at least
  // one). By default: their bounding rectangle.
  virtual void PresentRects(const Image& desktop, const std::vector<Rect>& rects) {
    int x0 = desktop.width, y0 = desktop.height, x1 = 0, y1 = 0;
    for (const Rect& r : rects) {
      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    if (x1 > x0 && y1 > y0) PresentPart(desktop, x0, y0, x1 - x0, y1 - y0);
  }
  // A part of the desktop that shows one picture box alone can go from the
  // box straight into the backend's own picture of the desktop, with no
  // stop in the desktop picture (which lacks it until somebody settles it:
  // SettleDesktopPicture). Asked before each picture: true when the next
  // one goes by parts into a picture that holds the desktop at its own
  // scale (the backend may wait here until the display has read the last
  // one). DirectPart then copies each such part, and the PresentRects that
  // follows lists them with the others and does not copy them again.
  virtual bool BeginDirectParts() { return false; }
  virtual void DirectPart(const Rect& part, const Image& box, int left, int top) {
    (void)part, (void)box, (void)left, (void)top;
  }
  // Whether each picture needs the desktop's pixels. A backend that says no
  // (headless) is handed the picture's rectangle only, and the desktop is
  // composed when somebody reads it (DesktopPicture).
  virtual bool WantsPixels() const { return true; }
  // Called for each paced picture of a frame loop (headless: its frame cost).
  virtual void PaceFrame(double lastPresentMs) = 0;
  virtual void OpenHelp(const std::string& path) = 0;
  // The cost of one pump in the backend's clock (headless only).
  virtual void PumpCost() {}
};

void SetBackend(Backend* backend);
Backend& CurrentBackend();
bool HasBackend();

}  // namespace plat
