/*
 * Maps a tile digit to a fixed colour by table lookup, with black for any digit outside the table.
 * The two functions share no state; the caller picks the one that suits the map and, for
 * ReviewColour, works out passability beforehand.
 */
#include "tile_colours.h"

namespace maps {

uint32_t WorldTileColour(int code) {
  static const uint32_t kWorld[9] = {
      0x58B040,  // 0 grass
      0x2858C8,  // 1 water
      0x8C7058,  // 2 mountain
      0x206828,  // 3 tree
      0xE8D890,  // 4 sand
      0xD0A050,  // 5 desert
      0xE03030,  // 6 town
      0x303030,  // 7 cave
      0xF8F8F8,  // 8 desert town
  };
  return code >= 0 && code < 9 ? kWorld[code] : 0x000000;
}

uint32_t ReviewColour(int digit, bool passable) {
  static const uint32_t kLight[10] = {0xE8E0C8, 0xD8D8D8, 0xF0E070, 0xF0A040, 0x80E0F0,
                                      0xA0F080, 0xF0A0E0, 0xC0A0F0, 0xF0F0A0, 0x90C0A0};
  // Indexed by the same digit as kLight: digit 4 gives 0x80E0F0 when passable and 0x803080 when
  // blocked.
  static const uint32_t kDark[10] = {0x303030, 0x505050, 0x6A4020, 0x2050A0, 0x803080,
                                     0x206060, 0x8A2020, 0x604000, 0x204080, 0x406020};
  if (digit < 0 || digit > 9) return 0x000000;
  return passable ? kLight[digit] : kDark[digit];
}

}  // namespace maps
