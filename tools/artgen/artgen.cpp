// Draws every picture of the game and writes them as PNG files:
//   artgen OUTDIR
// Running it again gives the same pictures.
#include <cstdio>

#include "pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: artgen OUTDIR\n");
    return 2;
  }
  int failed = 0;
  for (const art::Picture& p : art::DrawAll()) {
    std::string path = std::string(argv[1]) + "/" + p.name + ".png";
    if (!png_io::WriteFile(path, p.pixels)) {
      std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
