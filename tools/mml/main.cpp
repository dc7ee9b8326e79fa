// mmlc SOURCE.mml OUT.mid: compiles one piece of music.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "mml.h"

// Exits 2 on wrong usage and 1 when reading, compiling or writing fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mmlc SOURCE.mml OUT.mid\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    // Compile finishes before the output is opened, so a mistake in the source leaves an existing
    // OUT as it was.
    std::vector<std::uint8_t> bytes = mml::Compile(text.str());
    // Binary mode keeps the platform from translating bytes that look like line ends.
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << argv[2] << ": cannot be written\n";
      return 1;
    }
  } catch (const mml::Error& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
