/*
 * Turns a grid of digits into pixels, either one per cell or a square of scale * scale per cell.
 * RenderMap fills every square first and then draws the red frames, so a frame is never painted
 * over by a neighbour's fill.
 */
#include "map_render.h"

#include "map_check.h"
#include "tile_colours.h"

namespace maps {

png_io::Pixels WorldMinimap(const MapGrid& world) {
  png_io::Pixels p;
  p.width = world.width;
  p.height = world.height;
  p.data.resize(static_cast<size_t>(world.Size()));
  for (int c = 0; c < world.Size(); ++c) p.data[static_cast<size_t>(c)] = WorldTileColour(world.At(c));
  return p;
}

png_io::Pixels RenderMap(const MapGrid& grid, const nlohmann::json* spec, int scale) {
  png_io::Pixels p;
  p.width = grid.width * scale;
  p.height = grid.height * scale;
  p.data.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
  // A "walk" entry in the spec marks the world map. With no spec there is no passability to ask
  // for, so the world colours serve there too.
  const bool world = spec && spec->contains("walk");
  auto px = [&](int x, int y) -> uint32_t& { return p.data[static_cast<size_t>(y) * p.width + x]; };
  for (int c = 0; c < grid.Size(); ++c) {
    const int d = grid.At(c);
    const uint32_t colour =
        (world || !spec) ? WorldTileColour(d) : ReviewColour(d, Passable(*spec, d));
    // With width 10 and scale 8, cell 23 is column 3, row 2, so its square starts at (24, 16).
    const int x0 = (c % grid.width) * scale, y0 = (c / grid.width) * scale;
    for (int y = 0; y < scale; ++y)
      for (int x = 0; x < scale; ++x) px(x0 + x, y0 + y) = colour;
  }
  if (spec && spec->contains("cells")) {
    for (const auto& cell : (*spec)["cells"]) {
      const int c = cell["cell"].get<int>();
      // px does no bounds check, so numbers outside the grid must be dropped here; cell 0 gets no
      // frame either.
      if (c <= 0 || c >= grid.Size()) continue;
      const int x0 = (c % grid.width) * scale, y0 = (c / grid.width) * scale;
      for (int k = 0; k < scale; ++k) {
        px(x0 + k, y0) = px(x0 + k, y0 + scale - 1) = 0xFF0000;
        px(x0, y0 + k) = px(x0 + scale - 1, y0 + k) = 0xFF0000;
      }
    }
  }
  return p;
}

}  // namespace maps
