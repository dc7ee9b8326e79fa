// The idle status panel of the world map and the dungeons: the hero's values
// and the keys in a light blue box merged over the lower right of a view.
#pragma once

#include <string>

#include "platform/surface.h"

namespace game {

// Draws the panel on `view` (left in merge mode). The dungeon sets the font
// size before measuring the line height (sizeFirst); the world map after.
void DrawIdleStatusPanel(plat::Surface& view, plat::Color text, const std::string& keys, bool sizeFirst);

}  // namespace game
