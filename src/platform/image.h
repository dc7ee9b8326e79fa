// A plain 32-bit picture held on the CPU: pixels 0x00RRGGBB, row-major.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

using Color = uint32_t;  // 0x00RRGGBB

// Each channel is clamped to 0..255 before packing, so an out-of-range value cannot spill into its
// neighbour: Rgb(300, -5, 16) gives 0x00FF0010.
constexpr Color Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;

  Image() = default;
  Image(int w, int h, Color fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  // Nothing is checked here: x must lie in [0, width) and y in [0, height).
  Color At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  Color& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace plat
