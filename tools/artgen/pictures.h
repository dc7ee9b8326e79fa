// Draws every picture of the game; the file name of each is its name + ".png".
#pragma once

#include <string>
#include <vector>

#include "platform/png/png_io.h"

namespace art {

struct Picture {
  std::string name;
  png_io::Pixels pixels;
};

std::vector<Picture> DrawAll();

}  // namespace art
