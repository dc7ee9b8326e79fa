// maprender cells.json SOURCE.txt OUT.png [SCALE]: a review picture of one map
// (named cells framed in red). minimap mode: maprender --minimap SOURCE OUT.
#include <cstdio>
#include <fstream>
#include <string>

#include "map_render.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: maprender cells.json|--minimap SOURCE.txt OUT.png [SCALE]\n");
    return 2;
  }
  std::string text, error;
  maps::MapGrid grid;
  if (!maps::ReadWholeFile(argv[2], text) || !maps::ParseSource(text, grid, error)) {
    // Only ParseSource fills error, so an empty one means the file could not be read.
    std::fprintf(stderr, "maprender: %s: %s\n", argv[2], error.empty() ? "cannot read" : error.c_str());
    return 1;
  }
  png_io::Pixels pixels;
  if (std::string(argv[1]) == "--minimap") {
    pixels = maps::WorldMinimap(grid);
  } else {
    std::ifstream in(argv[1]);
    // With exceptions off, bad JSON gives a value that is not an object; spec then stays null and
    // the map is drawn in world colours without frames.
    nlohmann::json rules = nlohmann::json::parse(in, nullptr, false);
    std::string name = argv[2];
    // The rules are keyed by bare file name: "maps/town.txt" becomes "town". Without a slash, npos
    // + 1 wraps to 0 and the whole name is kept.
    name = name.substr(name.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    const nlohmann::json* spec = rules.is_object() && rules.contains(name) ? &rules[name] : nullptr;
    int scale = argc > 4 ? std::stoi(argv[4]) : (grid.width > 100 ? 4 : 8);
    // A scale outside 1 to 32 falls back to 8.
    if (scale < 1 || scale > 32) scale = 8;
    pixels = maps::RenderMap(grid, spec, scale);
  }
  if (!png_io::WriteFile(argv[3], pixels)) {
    std::fprintf(stderr, "maprender: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
