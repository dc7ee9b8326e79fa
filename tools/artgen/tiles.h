// Field tiles (40 x 40) and the strips made of them.
#pragma once

#include "canvas.h"

namespace art {

Canvas WorldStrip();              // codes 0-8
Canvas TownStrip(int town);       // towns 0-4
Canvas DungeonStrip(int dungeon); // dungeons 0, 1, 2, 5, 6

// The ground colour of each world tile code, for the minimap.
Color WorldMapColor(int code);

}  // namespace art
