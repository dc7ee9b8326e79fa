// mapc SOURCE OUT.mdt: compiles one readable map source into its map file.
#include <cstdio>

#include "map_grid.h"

// Exits 2 on wrong usage and 1 on a failed step. Writing comes last, so a source that cannot be
// read or parsed leaves an existing OUT untouched.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mapc SOURCE.txt OUT.mdt\n");
    return 2;
  }
  std::string text, error;
  maps::MapGrid grid;
  if (!maps::ReadWholeFile(argv[1], text)) {
    std::fprintf(stderr, "mapc: cannot read %s\n", argv[1]);
    return 1;
  }
  // The parser's message already names the faulty line.
  if (!maps::ParseSource(text, grid, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!maps::WriteWholeFile(argv[2], maps::EncodeMapFile(grid))) {
    std::fprintf(stderr, "mapc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
