// Polygons: even-odd ("alternate") fill in the fill colour, 1-pixel outline
// in the foreground colour, both in the mix mode, each pixel touched once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/raster_detail.h"
#include "platform/surface.h"

namespace plat {

namespace {

// Marks the outline pixels of an edge in a mask covering the rectangle
// [mx0, mx0+mw) x [my0, my0+mh), stepped exactly as Line steps it.
void MarkLine(std::vector<uint8_t>& mask, int mx0, int my0, int mw, int mh,
              int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  detail::StepLine(x1, y1, x2, y2, mx0, mx0 + mw - 1, my0, my0 + mh - 1, [&](int64_t x, int64_t y) {
    x -= mx0;
    y -= my0;
    if (x < 0 || y < 0 || x >= mw || y >= mh) return;
    mask[static_cast<size_t>(y) * mw + x] = 2;
  });
}

}  // namespace

void Surface::Polygon(const PolyPointXY* points, int count) {
  if (points == nullptr || count <= 0) return Touch(0, 0, 0, 0);
  Image& img = Target();
  int64_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (int i = 1; i < count; ++i) {
    minX = std::min<int64_t>(minX, points[i].x);
    maxX = std::max<int64_t>(maxX, points[i].x);
    minY = std::min<int64_t>(minY, points[i].y);
    maxY = std::max<int64_t>(maxY, points[i].y);
  }
  Touch(minX - 1, minY - 1, maxX + 2, maxY + 2);
  const int x0 = static_cast<int>(std::max<int64_t>(minX, 0));
  const int x1 = static_cast<int>(std::min<int64_t>(maxX, img.width - 1));
  const int y0 = static_cast<int>(std::max<int64_t>(minY, 0));
  const int y1 = static_cast<int>(std::min<int64_t>(maxY, img.height - 1));
  if (x0 > x1 || y0 > y1) return;
  const int mw = x1 - x0 + 1, mh = y1 - y0 + 1;
  // 0 untouched, 1 inside, 2 outline.
  std::vector<uint8_t> mask(static_cast<size_t>(mw) * mh, 0);

  if (fillStyle == FillStyle::Solid && count >= 3) {
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
      xs.clear();
      for (int i = 0; i < count; ++i) {
        const PolyPointXY& p = points[i];
        const PolyPointXY& q = points[(i + 1) % count];
        const int64_t py = p.y, qy = q.y;
        if (py == qy) continue;
        // Half-open in y, so a vertex shared by two edges counts once.
        const bool crosses = (py <= y && y < qy) || (qy <= y && y < py);
        if (!crosses) continue;
        xs.push_back(p.x + (static_cast<double>(y) - py) * (static_cast<double>(q.x) - p.x) / static_cast<double>(qy - py));
      }
      std::sort(xs.begin(), xs.end());
      uint8_t* row = mask.data() + static_cast<size_t>(y - y0) * mw;
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        const double a = std::max(std::ceil(xs[k] - 1e-9), static_cast<double>(x0));
        const double b = std::min(std::floor(xs[k + 1] + 1e-9), static_cast<double>(x1));
        for (int x = static_cast<int>(a); x <= static_cast<int>(b) && a <= b; ++x) row[x - x0] = 1;
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    const PolyPointXY& p = points[i];
    const PolyPointXY& q = points[(i + 1) % count];
    MarkLine(mask, x0, y0, mw, mh, p.x, p.y, q.x, q.y);
  }
  for (int y = 0; y < mh; ++y) {
    const uint8_t* m = mask.data() + static_cast<size_t>(y) * mw;
    Color* d = img.pixels.data() + static_cast<size_t>(y + y0) * img.width + x0;
    for (int x = 0; x < mw; ++x) {
      if (m[x] == 1) d[x] = detail::MixPixel(drawMode, d[x], fillColor);
      else if (m[x] == 2) d[x] = detail::MixPixel(drawMode, d[x], foreColor);
    }
  }
}

}  // namespace plat
