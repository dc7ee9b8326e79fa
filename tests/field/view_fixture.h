// Pictures and maps for the scene view tests: a tile strip whose every pixel
// tells the tile code and its place in the tile, hero sheets whose shape is an
// inner square (so the corners of the hero's cell show the view below), and
// maps whose digits follow a formula of row and column.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "field/scene_view.h"
#include "platform/surface.h"

namespace field_test {

inline plat::Color TileColor(int code, int x, int y) { return plat::Rgb(10 + 20 * code, 6 * x, 6 * y); }

inline plat::Image Strip(int tiles) {
  plat::Image img(40 * tiles, 40);
  for (int c = 0; c < tiles; ++c)
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) img.At(40 * c + x, y) = TileColor(c, x, y);
  return img;
}

inline plat::Color HeroColor(int column) { return plat::Rgb(250, 60 * column, 3); }

// The sheet (shape on white) and its mask (white shape on black): an inner
// square from 10 to 29 in each 40-pixel cell of the walking row.
inline plat::Image HeroSheet(bool mask) {
  plat::Image img(160, 120, mask ? plat::Rgb(0, 0, 0) : plat::Rgb(255, 255, 255));
  for (int col = 0; col < 4; ++col)
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 30; ++x) img.At(40 * col + x, y) = mask ? plat::Rgb(255, 255, 255) : HeroColor(col);
  return img;
}

inline int FormulaCode(long cell, int width, int codes) {
  long row = cell / width, col = cell % width;
  return static_cast<int>((row * 7 + col * 3) % codes);
}

inline std::string FormulaMap(int width, int height, int codes) {
  std::string s;
  for (long i = 0; i < static_cast<long>(width) * height; ++i) s += static_cast<char>('0' + FormulaCode(i, width, codes));
  return s;
}

// True when the 40-pixel cell at (x, y) of the surface shows tile `code`
// (sampled at the cell's four corners, which the hero never covers).
inline bool ShowsTile(const plat::Surface& s, int x, int y, int code) {
  for (int dy : {1, 38})
    for (int dx : {1, 38})
      if (s.Pixel(x + dx, y + dy) != TileColor(code, dx, dy)) return false;
  return true;
}

inline bool Filled(const plat::Surface& s, int x, int y, plat::Color c) {
  for (int dy : {0, 20, 39})
    for (int dx : {0, 20, 39})
      if (s.Pixel(x + dx, y + dy) != c) return false;
  return true;
}

// A view with its own surfaces.
struct ViewRig {
  std::string map;
  plat::Image strip, kyara = HeroSheet(false), kyaraK = HeroSheet(true);
  plat::Surface main{400, 400, plat::Rgb(1, 2, 3)};
  plat::Surface mainS{480, 480, plat::Rgb(4, 5, 6)};
  game::ViewContext v;

  ViewRig(game::ViewKind kind, std::string m, int width, int height, int tiles) : map(std::move(m)), strip(Strip(tiles)) {
    mainS.SetAutoRedraw(true);
    v.kind = kind;
    v.map = &map;
    v.width = width;
    v.height = height;
    v.strip = &strip;
    v.kyara = &kyara;
    v.kyaraK = &kyaraK;
    v.main = &main;
    v.mainS = &mainS;
  }
};

}  // namespace field_test
