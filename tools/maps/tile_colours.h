// Colours of the map tiles, in one place: the world minimap's table and the
// flat review colours of the other maps.
#pragma once

#include <cstdint>

namespace maps {

// 0x00RRGGBB for a world tile code 0-8 (grass, water, mountain, tree, sand,
// desert, town, cave, desert town); 9 and beyond are black.
uint32_t WorldTileColour(int code);

// A review colour for a digit of any other map: passable digits are light,
// blocked ones dark, each digit its own hue.
uint32_t ReviewColour(int digit, bool passable);

}  // namespace maps
