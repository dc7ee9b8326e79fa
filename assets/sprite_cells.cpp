/*
 * Builds the cell list afresh on each call from fixed sheet layouts, pairing each shape's
 * rectangle with that of its mask.
 */
#include "assets/sprite_cells.h"

namespace assets {

std::vector<SpriteCell> SpriteCells() {
  std::vector<SpriteCell> v;
  for (int facing = 1; facing <= 4; ++facing)
    for (int row = 0; row < 2; ++row) {
      int x = 40 * (facing - 1), y = 40 * row;
      v.push_back({"Kyara", "KyaraK", x, y, x, y, 40, 40,
                   "hero facing " + std::to_string(facing) + (row ? " hurt" : "")});
    }
  for (int k = 1; k <= 24; ++k) {
    // Five cells to a row, kinds counted from 1: kind 7 gives column 1, row 1, so (40, 40).
    int x = 40 * ((k - 1) % 5), y = 40 * ((k - 1) / 5);
    v.push_back({"TekiBit", "TekiBitK", x, y, x, y, 40, 40, "enemy " + std::to_string(k)});
  }
  for (int b = 0; b < 6; ++b) v.push_back({"BossPic", "BossPic", 40 * b, 0, 40 * b, 40, 40, 40, "boss " + std::to_string(b)});
  v.push_back({"PTamaPic", "PTamaPic", 0, 0, 0, 10, 10, 10, "hero shot"});
  // Row 4 is left out, as BossShotRow never picks it; these rows share the mask at (10, 0).
  for (int r : {0, 1, 2, 3, 5}) v.push_back({"TTamaPic", "TTamaPic", 0, 10 * r, 10, 0, 10, 10, "enemy shot " + std::to_string(r)});
  v.push_back({"ItemPic", "ItemPic", 0, 0, 40, 0, 40, 40, "drop"});
  for (int k = 1; k <= 3; ++k)
    v.push_back({"Syogai", "SyogaiK", 40 * (k - 1), 0, 40 * (k - 1), 0, 40, 40, "obstacle " + std::to_string(k)});
  v.push_back({"BashiPic", "BashiPic", 0, 0, 20, 0, 20, 20, "hit spark"});
  v.push_back({"Maho9Pic", "Maho9Pic", 0, 0, 160, 0, 160, 160, "ice crystal"});
  // Tile 4 (4 * 40 = 160) with its mask, tile 10 (400).
  v.push_back({"MatiF.Hikei2", "MatiF.Hikei2", 160, 0, 400, 0, 40, 40, "palace person"});
  return v;
}

}  // namespace assets
