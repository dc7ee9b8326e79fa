// Drawing helpers of the picture generator: a canvas with a "clear" colour
// for sprites, shaded ellipses, polygons, outlines and tiling textures.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace art {

using Color = uint32_t;
// The top byte keeps it distinct from every drawn colour: Rgb() sets only the low 24 bits, so
// black never equals it.
constexpr Color kClear = 0xFF000000u;  // not part of the shape
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;

// Channels wrap instead of clamping: 256 becomes 0. Callers must keep them within 0 to 255.
constexpr Color Rgb(int r, int g, int b) {
  return (static_cast<Color>(r & 255) << 16) | (static_cast<Color>(g & 255) << 8) | static_cast<Color>(b & 255);
}
inline int R(Color c) { return (c >> 16) & 255; }
inline int G(Color c) { return (c >> 8) & 255; }
inline int B(Color c) { return c & 255; }
// Keep t within 0 to 1. Beyond that a channel can overshoot and wrap: 0 towards 255 at 1.2 gives
// 306, stored as 50. The top byte is dropped, so kClear mixes as black.
inline Color Mix(Color a, Color b, double t) {
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return Rgb(m(R(a), R(b)), m(G(a), G(b)), m(B(a), B(b)));
}
// Useful from 0 to 2. A channel of 100 at 1.35 moves 35% of the way to white, giving 154.
inline Color Shade(Color c, double f) {  // f < 1 darker, f > 1 lighter
  if (f <= 1) return Mix(kBlack, c, f);
  return Mix(c, kWhite, f - 1);
}

// Unsigned arithmetic wraps by definition, so negative coordinates work and equal inputs repeat
// the same value.
inline uint32_t Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// The result stays below 1, so scaling it by a width and truncating gives a valid column.
inline double Noise(int x, int y, int seed) { return (Hash(x, y, seed) & 0xFFFF) / 65536.0; }

// Smooth value noise that repeats every `period` pixels (period a multiple of cell).
inline double Smooth(int x, int y, int cell, int period, int seed) {
  // Lattice cells per repeat: 416 / 32 gives 13, and x = 416 reads the same corners as x = 0. The
  // period must be at least one cell, or n is 0 and the % below divides by zero.
  int n = period / cell;
  // The added n handles negative indexes, since % keeps the sign: -1 with n = 13 becomes 12.
  auto lat = [&](int i, int j) { return Noise(((i % n) + n) % n, ((j % n) + n) % n, seed); };
  double fx = static_cast<double>(x) / cell, fy = static_cast<double>(y) / cell;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  // Easing flattens the slope at the lattice lines, so neighbouring cells join without a crease;
  // 0.25 becomes about 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = lat(ix, iy) + (lat(ix + 1, iy) - lat(ix, iy)) * tx;
  double b = lat(ix, iy + 1) + (lat(ix + 1, iy + 1) - lat(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

// Pixels are stored row by row. Set() drops writes outside and Get() reads clear there, so shapes
// may hang over an edge.
struct Canvas {
  int w = 0, h = 0;
  std::vector<Color> px;
  Canvas() = default;
  Canvas(int width, int height, Color fill = kClear) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Color Get(int x, int y) const { return In(x, y) ? px[static_cast<size_t>(y) * w + x] : kClear; }
  void Set(int x, int y, Color c) {
    if (In(x, y)) px[static_cast<size_t>(y) * w + x] = c;
  }
  bool Filled(int x, int y) const { return Get(x, y) != kClear; }

  void Rect(int x, int y, int rw, int rh, Color c) {
    for (int j = y; j < y + rh; ++j)
      for (int i = x; i < x + rw; ++i) Set(i, j, c);
  }
  // Fills every pixel whose centre passes the test.
  void Where(const std::function<bool(double, double)>& inside, const std::function<Color(int, int)>& color) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (inside(x + 0.5, y + 0.5)) Set(x, y, color(x, y));
  }
  void Ellipse(double cx, double cy, double rx, double ry, Color c) {
    Where([&](double x, double y) { return Sq((x - cx) / rx) + Sq((y - cy) / ry) <= 1; },
          [c](int, int) { return c; });
  }
  // An ellipse lit from the upper left: shadow, base and light bands plus a glint.
  void Ball(double cx, double cy, double rx, double ry, Color base, bool glint = true) {
    Color dark = Shade(base, 0.62), light = Shade(base, 1.35), hi = Shade(base, 1.75);
    Where([&](double x, double y) { return Sq((x - cx) / rx) + Sq((y - cy) / ry) <= 1; },
          [&](int x, int y) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            double l = -0.55 * u - 0.65 * v;  // towards the upper left
            double d = std::sqrt(Sq(u + 0.38) + Sq(v + 0.42));
            // The first match wins. At u = v = -0.5, l is 0.6 and d about 0.14, so the pixel is
            // glint, or light when glint is off. Testing light before the rim keeps the upper left
            // edge bright.
            if (glint && d < 0.2) return hi;
            if (l > 0.45) return light;
            if (l < -0.35 || u * u + v * v > 0.8) return dark;
            return base;
          });
  }
  void Poly(const std::vector<std::pair<double, double>>& p, Color c) {
    Where([&](double x, double y) { return InPoly(p, x, y); }, [c](int, int) { return c; });
  }
  void Line(double x0, double y0, double x1, double y1, double width, Color c) {
    Where([&](double x, double y) { return SegDist(x, y, x0, y0, x1, y1) <= width / 2; }, [c](int, int) { return c; });
  }
  // Clear pixels touching the shape (4-neighbours) take the outline colour.
  void Outline(Color c) {
    // Collected before painting: colouring during the scan would make new outline pixels count as
    // shape and spread the colour onwards.
    std::vector<std::pair<int, int>> edge;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!Filled(x, y) && (Filled(x - 1, y) || Filled(x + 1, y) || Filled(x, y - 1) || Filled(x, y + 1)))
          edge.push_back({x, y});
    for (auto [x, y] : edge) Set(x, y, c);
  }
  void Blit(const Canvas& s, int ox, int oy) {
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        if (s.Filled(x, y)) Set(ox + x, oy + y, s.Get(x, y));
  }
  Canvas Mirrored() const {
    Canvas m(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) m.Set(w - 1 - x, y, Get(x, y));
    return m;
  }

  static double Sq(double v) { return v * v; }
  static bool InPoly(const std::vector<std::pair<double, double>>& p, double x, double y) {
    bool in = false;
    // j starts at the last point, which closes the polygon. An empty list skips the loop and gives
    // false.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      auto [xi, yi] = p[i];
      auto [xj, yj] = p[j];
      // The strict tests on both ends skip horizontal edges, so the division never meets yj == yi,
      // and a corner shared by two edges is not counted twice in passing.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  }
  static double SegDist(double x, double y, double x0, double y0, double x1, double y1) {
    double dx = x1 - x0, dy = y1 - y0, l = dx * dx + dy * dy;
    // A segment of no length takes t = 0 and measures to its point. Clamping t gives lines rounded
    // ends.
    double t = l > 0 ? ((x - x0) * dx + (y - y0) * dy) / l : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(x - x0 - t * dx, y - y0 - t * dy);
  }
};

}  // namespace art
