// Review pictures of the maps: one flat colour per tile, named cells marked.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "map_grid.h"
#include "src/platform/png/png_io.h"

namespace maps {

// The minimap: one pixel per world cell, the world colour table.
png_io::Pixels WorldMinimap(const MapGrid& world);

// A picture of any map at `scale` pixels per cell; the world uses the world
// colours, other maps the review colours by the map's passability. Every
// named cell gets a red frame.
png_io::Pixels RenderMap(const MapGrid& grid, const nlohmann::json* spec, int scale);

}  // namespace maps
