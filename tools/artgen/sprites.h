// The sprites: hero, enemies, bosses, shots, drop, obstacles, spark, ice
// crystal and the palace guard. Each is drawn on a clear canvas; the clear
// pixels become white in the picture and black in the mask.
#pragma once

#include "canvas.h"

namespace art {

constexpr Color kInk = Rgb(36, 24, 40);  // outline of every sprite

// A face: two eyes (dx shifts the pupils), optionally a mouth.
inline void Eyes(Canvas& c, int x0, int x1, int y, int dx = 0, int dy = 0, int size = 3) {
  for (int x : {x0, x1}) {
    c.Rect(x, y, size, size + 1, kWhite);
    c.Rect(x + (size - 2) / 2 + 1 + dx - (size > 2 ? 1 : 0), y + 1 + dy, 2, 2, kInk);
  }
}
inline void AngryBrows(Canvas& c, int x0, int x1, int y) {
  c.Line(x0 - 1, y - 2, x0 + 3, y, 1.2, kInk);
  c.Line(x1 + 4, y - 2, x1, y, 1.2, kInk);
}
inline void Mouth(Canvas& c, int x, int y, int w, Color col = kInk) { c.Rect(x, y, w, 1, col); }

Canvas Hero(int facing, bool hurt);  // facing 1 down, 2 left, 3 right, 4 up
Canvas Enemy(int kind);              // kinds 1 to 24
Canvas Boss(int b);                  // 0 to 5
Canvas Obstacle(int kind);           // 1 rock, 2 tree, 3 cactus
Canvas Chest();
Canvas Spark();
Canvas HeroShot();
Canvas EnemyShot(int row);  // 0 magenta, 1 fire, 2 water, 3 eye, 5 grey
Canvas ShotShape();         // the outline every enemy shot shares
Canvas IceCrystal();
Canvas PalaceGuard();

}  // namespace art
