#pragma once

// Pure helpers of the window presenters: where a changed desktop rectangle
// lands in a window image, the integer-scaled copy into it, and whether a
// look at the display's input is worth a pump. No SDL and no X here, so the
// headless tests can check them.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/damage.h"
#include "platform/present.h"

namespace plat {

inline bool IsEmpty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// The part of r inside a w x h area.
inline Rect ClipTo(Rect r, int w, int h) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// One desktop rectangle on its way into a window image placed by an integer
// factor (p.factor >= 1): from is the desktop part that is copied (clipped to
// the desktop, and to what lands inside the image), to is where it lands.
struct ScaledRect {
  Rect from, to;
};

// The desktop rectangle r (of a deskW x deskH desktop) placed by p into an
// image of imgW x imgH pixels. Only whole desktop pixels are copied: a
// desktop pixel whose square reaches past the image's edge is left out
// whole, as a window cuts a picture it cannot hold.
inline ScaledRect PlaceRect(Rect r, const DesktopPlacement& p, int deskW, int deskH, int imgW, int imgH) {
  ScaledRect s;
  const int f = std::max(p.factor, 1);
  Rect from = ClipTo(r, deskW, deskH);
  // The desktop pixels whose squares lie wholly inside the image.
  const int firstX = p.x >= 0 ? 0 : (-p.x + f - 1) / f, firstY = p.y >= 0 ? 0 : (-p.y + f - 1) / f;
  const int endX = imgW - p.x < 0 ? 0 : (imgW - p.x) / f, endY = imgH - p.y < 0 ? 0 : (imgH - p.y) / f;
  from = ClipTo({from.x - firstX, from.y - firstY, from.w, from.h}, endX - firstX, endY - firstY);
  from.x += firstX;
  from.y += firstY;
  if (IsEmpty(from)) return s;
  s.from = from;
  s.to = {p.x + from.x * f, p.y + from.y * f, from.w * f, from.h * f};
  return s;
}

// Copies the desktop part s.from into the image at s.to, each pixel as a
// factor x factor square. Pitches are in pixels.
inline void CopyScaled(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, const ScaledRect& s,
                       int factor) {
  if (IsEmpty(s.from)) return;
  const int f = std::max(factor, 1);
  for (int y = 0; y < s.from.h; ++y) {
    const uint32_t* in = src + static_cast<size_t>(s.from.y + y) * srcPitch + s.from.x;
    uint32_t* row = dst + static_cast<size_t>(s.to.y + y * f) * dstPitch + s.to.x;
    if (f == 1) {
      std::memcpy(row, in, static_cast<size_t>(s.from.w) * 4);
      continue;
    }
    for (int x = 0; x < s.from.w; ++x) std::fill_n(row + x * f, f, in[x]);
    for (int k = 1; k < f; ++k)
      std::memcpy(row + static_cast<size_t>(k) * dstPitch, row, static_cast<size_t>(s.to.w) * 4);
  }
}

// What a cheap look at the display found, without a pump.
struct InputProbe {
  bool queued = false;          // the toolkit's own queue holds an event
  bool readQueued = false;      // the display library holds events it has not handed on
  bool readable = false;        // a read of the connection that does not wait found events
  double sinceLastPumpMs = 0;   // since the last full pump
};

// The toolkit does some of its work only in a pump (its delayed focus
// changes, keeping the screen saver off while the game runs): a pump runs at
// least this often even when no input came.
inline constexpr double kPumpAtLeastEveryMs = 250;

// Whether a pump may find input (or has its own work due).
inline bool InputMayBeWaiting(const InputProbe& p) {
  return p.queued || p.readQueued || p.readable || p.sinceLastPumpMs >= kPumpAtLeastEveryMs;
}

}  // namespace plat
