// Where each sprite of the pictures sits, with its mask: the layouts the
// battle and field drawing code reads from. `picture` and `mask` are
// names for assets::Picture (the same name when the mask shares the picture).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace assets {

struct SpriteCell {
  std::string_view picture;
  std::string_view mask;
  int x, y;    // the shape's cell in the picture
  int mx, my;  // the mask's cell
  int w, h;
  std::string what;  // e.g. "enemy 7"
};

// Every drawn sprite cell: hero 8, enemies 24, bosses 6, hero shot, enemy
// shots 5, drop, obstacles 3, hit spark, ice crystal, palace guard.
std::vector<SpriteCell> SpriteCells();

}  // namespace assets
