// Lines, boxes, circles and ellipses, in the surface's mix mode. Every shape
// touches a pixel once: the inside first, then the outline over it, on
// disjoint runs of pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/raster_detail.h"
#include "platform/surface.h"

namespace plat {

using detail::MixRect;
using detail::MixSpan;
using detail::RoundCoord;

namespace {

void ThinLine(Image& img, int x1, int y1, int x2, int y2, MixMode mode, Color c) {
  detail::StepLine(x1, y1, x2, y2, 0, img.width - 1, 0, img.height - 1, [&](int64_t x, int64_t y) {
    if (y < 0 || y >= img.height || x < 0 || x >= img.width) return;
    Color& d = img.pixels[static_cast<size_t>(y) * img.width + x];
    d = detail::MixPixel(mode, d, c);
  });
}

// The x-interval of row y within a convex capsule (a segment swept by a disc
// of radius r): pixel centres at distance <= r from the segment.
bool CapsuleRow(double ax, double ay, double bx, double by, double r, double y, double& lo, double& hi) {
  lo = 1e300;
  hi = -1e300;
  auto disc = [&](double cx, double cy) {
    const double d = y - cy;
    if (d * d > r * r) return;
    const double h = std::sqrt(r * r - d * d);
    lo = std::min(lo, cx - h);
    hi = std::max(hi, cx + h);
  };
  disc(ax, ay);
  disc(bx, by);
  const double ux = bx - ax, uy = by - ay, len = std::hypot(ux, uy);
  if (len > 0) {
    // Points p with 0 <= (p-a).u <= len*len and |(p-a) x u| <= r*len, on row y:
    // each is a condition linear in x.
    double xl = -1e300, xh = 1e300;
    auto clampLinear = [&](double k, double m, double minV, double maxV) {
      // minV <= k*x + m <= maxV
      if (k == 0) {
        if (m < minV || m > maxV) { xl = 1e300; xh = -1e300; }
        return;
      }
      double a = (minV - m) / k, b = (maxV - m) / k;
      if (a > b) std::swap(a, b);
      xl = std::max(xl, a);
      xh = std::min(xh, b);
    };
    const double ry = y - ay;
    clampLinear(ux, -ax * ux + ry * uy, 0, len * len);        // along the segment
    clampLinear(-uy, ax * uy + ry * ux, -r * len, r * len);    // across it
    if (xl <= xh) {
      lo = std::min(lo, xl);
      hi = std::max(hi, xh);
    }
  }
  return lo <= hi;
}

void WideLine(Image& img, int x1, int y1, int x2, int y2, int width, MixMode mode, Color c) {
  const double r = width / 2.0;
  const int top = std::max(static_cast<int>(std::floor(std::min(y1, y2) - r)), 0);
  const int bottom = std::min(static_cast<int>(std::ceil(std::max(y1, y2) + r)), img.height - 1);
  for (int y = top; y <= bottom; ++y) {
    double lo, hi;
    if (!CapsuleRow(x1, y1, x2, y2, r, y, lo, hi)) continue;
    const double a = std::max(std::ceil(lo - 1e-9), -1.0), b = std::min(std::floor(hi + 1e-9), static_cast<double>(img.width));
    if (a > b) continue;
    MixSpan(img, y, static_cast<int>(a), static_cast<int>(b), mode, c);
  }
}

// The half-width (in whole pixels) of an ellipse with semi-axes a, b on the
// row dy from its centre: pixels |dx| <= result are inside (or -1: none).
int EllipseHalf(double a, double b, int dy, bool strict) {
  if (a <= 0 || b <= 0) return -1;
  const double t = 1.0 - (static_cast<double>(dy) * dy) / (b * b);
  if (t < 0 || (strict && t <= 0)) return -1;
  const double h = a * std::sqrt(t);
  if (strict) return static_cast<int>(std::ceil(h - 1e-9)) - 1;
  return static_cast<int>(std::floor(h + 1e-9));
}

}  // namespace

void Surface::Line(double x1, double y1, double x2, double y2, Color c) {
  const int ax = RoundCoord(x1), ay = RoundCoord(y1), bx = RoundCoord(x2), by = RoundCoord(y2);
  {
    const int64_t pad = std::clamp(drawWidth, 1, detail::kCoordLimit) + 1;  // the pen's round ends
    Touch(std::min(ax, bx) - pad, std::min(ay, by) - pad, std::max(ax, bx) + pad + 1, std::max(ay, by) + pad + 1);
  }
  if (drawWidth <= 1) {
    ThinLine(Target(), ax, ay, bx, by, drawMode, c);
  } else {
    WideLine(Target(), ax, ay, bx, by, std::min(drawWidth, detail::kCoordLimit), drawMode, c);
  }
}

void Surface::FilledBox(double x1, double y1, double x2, double y2, Color c) {
  int ax = RoundCoord(x1), ay = RoundCoord(y1), bx = RoundCoord(x2), by = RoundCoord(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  if (const DamageGrid* tiles = ActiveClip()) {
    TouchWithin(*tiles, ax, ay, static_cast<int64_t>(bx) + 1, static_cast<int64_t>(by) + 1);
    Image& img = Target();
    tiles->ForEachRun([&](const Rect& r) {
      const int x0 = std::max(ax, r.x), x1 = std::min(bx, r.x + r.w - 1);
      const int y0 = std::max(ay, r.y), y1 = std::min(by, r.y + r.h - 1);
      if (x0 <= x1 && y0 <= y1) MixRect(img, x0, y0, x1, y1, drawMode, c);
    });
    return;
  }
  Touch(ax, ay, static_cast<int64_t>(bx) + 1, static_cast<int64_t>(by) + 1);
  MixRect(Target(), ax, ay, bx, by, drawMode, c);
}

void Surface::Box(double x1, double y1, double x2, double y2, Color c) {
  Image& img = Target();
  int ax = RoundCoord(x1), ay = RoundCoord(y1), bx = RoundCoord(x2), by = RoundCoord(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  const int w = std::clamp(drawWidth, 1, 1 << 20);
  Touch(static_cast<int64_t>(ax) - w, static_cast<int64_t>(ay) - w, static_cast<int64_t>(bx) + w + 1,
        static_cast<int64_t>(by) + w + 1);
  const int before = (w - 1) / 2, after = w / 2;  // the pen straddles the edge
  const int ox0 = ax - before, oy0 = ay - before, ox1 = bx + after, oy1 = by + after;
  const int ix0 = ax + after + 1, iy0 = ay + after + 1, ix1 = bx - before - 1, iy1 = by - before - 1;
  if (ix0 > ix1 || iy0 > iy1) {  // no inside left: the pen covers everything
    MixRect(img, ox0, oy0, ox1, oy1, drawMode, c);
    return;
  }
  if (fillStyle == FillStyle::Solid) {
    MixRect(img, ix0, iy0, ix1, iy1, drawMode, fillColor);
  } else if (fillStyle == FillStyle::DiagonalCross) {
    const int y0 = std::max(iy0, 0), y1 = std::min(iy1, img.height - 1);
    const int x0 = std::max(ix0, 0), x1 = std::min(ix1, img.width - 1);
    for (int y = y0; y <= y1; ++y) {
      Color* row = img.pixels.data() + static_cast<size_t>(y) * img.width;
      for (int x = x0; x <= x1; ++x) {
        if (detail::HatchOn(x, y)) row[x] = detail::MixPixel(drawMode, row[x], fillColor);
      }
    }
  }
  MixRect(img, ox0, oy0, ox1, iy0 - 1, drawMode, c);  // top band
  MixRect(img, ox0, iy1 + 1, ox1, oy1, drawMode, c);  // bottom band
  MixRect(img, ox0, iy0, ix0 - 1, iy1, drawMode, c);  // left side
  MixRect(img, ix1 + 1, iy0, ox1, iy1, drawMode, c);  // right side
}

void Surface::Circle(double cx, double cy, double r, Color c, double aspect) {
  if (!(r >= 0)) return Touch(0, 0, 0, 0);
  Image& img = Target();
  const int x = RoundCoord(cx), y = RoundCoord(cy);
  const double a = std::min(std::nearbyint(r), static_cast<double>(detail::kCoordLimit));
  const double b = std::min(a * std::fabs(aspect), static_cast<double>(detail::kCoordLimit));
  const double half = std::clamp(drawWidth, 1, 1 << 20) / 2.0;
  const double oa = a + half, ob = b + half;  // outer edge of the pen
  const double ia = a - half, ib = b - half;  // inner edge (exclusive)
  Touch(static_cast<int64_t>(x - std::ceil(oa)) - 1, static_cast<int64_t>(y - std::ceil(ob)) - 1,
        static_cast<int64_t>(x + std::ceil(oa)) + 2, static_cast<int64_t>(y + std::ceil(ob)) + 2);
  const bool solid = fillStyle == FillStyle::Solid;
  const int top = std::max(static_cast<int>(y - std::ceil(ob)), 0);
  const int bottom = std::min(static_cast<int>(y + std::ceil(ob)), img.height - 1);
  for (int row = top; row <= bottom; ++row) {
    const int dy = row - y;
    const int outer = EllipseHalf(oa, ob, dy, false);
    if (outer < 0) continue;
    const int inner = EllipseHalf(ia, ib, dy, true);
    if (inner < 0) {
      MixSpan(img, row, x - outer, x + outer, drawMode, c);
      continue;
    }
    if (solid) MixSpan(img, row, x - inner, x + inner, drawMode, fillColor);
    MixSpan(img, row, x - outer, x - inner - 1, drawMode, c);
    MixSpan(img, row, x + inner + 1, x + outer, drawMode, c);
  }
}

}  // namespace plat
