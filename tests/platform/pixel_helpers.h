// Small helpers for pixel tests: surfaces filled from a picture of letters,
// and the shown image turned back into letters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace plat_test {

// Rows of letters mapped through a palette ('.' and others as given).
inline plat::Image FromRows(const std::vector<std::string>& rows, const std::map<char, plat::Color>& palette) {
  plat::Image img(static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) img.At(x, y) = palette.at(rows[y][x]);
  }
  return img;
}

// The shown image as letters; a colour missing from the palette shows as '?'.
inline std::vector<std::string> ToRows(const plat::Surface& s, const std::map<plat::Color, char>& palette) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.Height(); ++y) {
    std::string row;
    for (int x = 0; x < s.Width(); ++x) {
      auto it = palette.find(s.Pixel(x, y));
      row += it == palette.end() ? '?' : it->second;
    }
    rows.push_back(row);
  }
  return rows;
}

struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// Where the shown image differs from colour `back`.
inline Extent ChangedExtent(const plat::Surface& s, plat::Color back) {
  Extent e;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (s.Pixel(x, y) == back) continue;
      ++e.count;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
    }
  }
  return e;
}

}  // namespace plat_test
