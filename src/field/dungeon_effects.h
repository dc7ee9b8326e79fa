// The figures of the dungeon's screen effects (the window plays them in
// DangFWindow::DrawKouka).
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace game {

// Ring n (1 to 20) of the lizard's glow.
struct GlowRing {
  int radius;
  plat::Color outline, fill;
};
GlowRing GlowRingFor(int n);

// The triangle of the glow at angle step i (0 to 360 by 5): its fill and its
// three corners around the centre, at distance 360 - i.
plat::Color GlowTriangleFill(int i);
struct GlowTriangle {
  int32_t x[3], y[3];
};
GlowTriangle GlowTriangleFor(int i, int cx, int cy);

}  // namespace game
