// The overlap tests of the battle field. Every test counts touching edges as
// overlap. The hero box is the inner 20 by 20 square of the hero's sprite.
#pragma once

#include "state/game_state.h"

namespace game {

inline constexpr int kShotSize = 10;

// Whether the hero box of a hero at (hx, hy) overlaps the box from (x, y)
// w by h.
inline bool HeroBoxOverlaps(int hx, int hy, int x, int y, int w, int h) {
  return hx + 30 >= x && x + w >= hx + 10 && hy + 30 >= y && y + h >= hy + 10;
}

// Whether the hero box of a hero at (hx, hy) overlaps any obstacle of the battle.
inline bool HeroBoxHitsObstacle(int hx, int hy) {
  for (int i = 0; i < G.ObstacleCount && i < 5; ++i)
    if (HeroBoxOverlaps(hx, hy, G.ObstacleX[i], G.ObstacleY[i], G.ObstacleW[i], G.ObstacleH[i])) return true;
  return false;
}

}  // namespace game
