// Row-level helpers shared by the block transfers and the shapes: rounding,
// clipping and pen mixing over runs of pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/image.h"
#include "platform/surface.h"

namespace plat::detail {

// Coordinates far outside any surface are pinned here so integer arithmetic
// on them never overflows.
constexpr int kCoordLimit = 1 << 28;

// Nearest integer, halves to even (the default rounding mode).
inline int RoundCoord(double v) {
  if (!(v == v)) return 0;  // NaN
  double r = std::nearbyint(v);
  if (r > kCoordLimit) return kCoordLimit;
  if (r < -kCoordLimit) return -kCoordLimit;
  return static_cast<int>(r);
}

inline Color MixPixel(MixMode mode, Color d, Color p) {
  switch (mode) {
    case MixMode::Copy: return p;
    case MixMode::Merge: return d | p;
    case MixMode::Mask: return d & p;
    case MixMode::MergeNot: return (d | ~p) & 0x00FFFFFFu;
  }
  return p;
}

// Mixes colour p into pixels [x0, x1] of row y (inclusive, clipped here).
inline void MixSpan(Image& img, int y, int x0, int x1, MixMode mode, Color p) {
  if (y < 0 || y >= img.height) return;
  if (x0 < 0) x0 = 0;
  if (x1 >= img.width) x1 = img.width - 1;
  if (x0 > x1) return;
  Color* d = img.pixels.data() + static_cast<size_t>(y) * img.width + x0;
  Color* e = d + (x1 - x0 + 1);
  switch (mode) {
    case MixMode::Copy: std::fill(d, e, p); break;
    case MixMode::Merge: for (; d != e; ++d) *d |= p; break;
    case MixMode::Mask: for (; d != e; ++d) *d &= p; break;
    case MixMode::MergeNot: {
      const Color np = ~p & 0x00FFFFFFu;
      for (; d != e; ++d) *d |= np;
      break;
    }
  }
}

inline void MixRect(Image& img, int x0, int y0, int x1, int y1, MixMode mode, Color p) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, img.height - 1);
  for (int y = y0; y <= y1; ++y) MixSpan(img, y, x0, x1, mode, p);
}

inline void MixPoint(Image& img, int x, int y, MixMode mode, Color p) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  Color& d = img.pixels[static_cast<size_t>(y) * img.width + x];
  d = MixPixel(mode, d, p);
}

// The 8x8 diagonal-cross hatch, anchored at the surface origin: strokes run
// along both diagonals of every cell.
inline bool HatchOn(int x, int y) {
  const int hx = x & 7, hy = y & 7;
  return hx == hy || hx == 7 - hy;
}

// Floor of a / b for b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

// Steps a 1-pixel line from (x1,y1) to (x2,y2), both ends included: one
// pixel per step along the major axis, the minor coordinate rounded to the
// nearest. Only steps whose major coordinate lies in [xLo,xHi] (x major) or
// [yLo,yHi] (y major) are visited, so far-off ends cost nothing.
template <class Plot>
void StepLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
              int64_t xLo, int64_t xHi, int64_t yLo, int64_t yHi, Plot plot) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (n == 0) {
    plot(x1, y1);
    return;
  }
  const int64_t major1 = xMajor ? x1 : y1;
  const int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const int64_t mLo = xMajor ? xLo : yLo, mHi = xMajor ? xHi : yHi;
  const int64_t lo = std::max<int64_t>(step > 0 ? mLo - major1 : major1 - mHi, 0);
  const int64_t hi = std::min<int64_t>(step > 0 ? mHi - major1 : major1 - mLo, n);
  for (int64_t i = lo; i <= hi; ++i) {
    if (xMajor) plot(x1 + step * i, y1 + FloorDiv(2 * i * dy + n, 2 * n));
    else plot(x1 + FloorDiv(2 * i * dx + n, 2 * n), y1 + step * i);
  }
}

}  // namespace plat::detail
