// Writes one PNG showing every embedded picture with its cell grid and name,
// and every sprite drawn with its mask (OR, then AND) over a busy pattern:
//   contactsheet OUT.png [NAME...]
// With names, only those pictures are shown.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../artgen/font.h"
#include "assets/pictures.h"
#include "assets/sprite_cells.h"
#include "platform/png/png_io.h"

namespace {

using Color = uint32_t;

// Pixels are stored row by row, so (x, y) is px[y * w + x]. Set drops points outside the block,
// while Get checks nothing, so its callers must stay within w and h.
struct Block {
  int w = 0, h = 0;
  std::vector<Color> px;
  Block(int width, int height, Color fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int x, int y, Color c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  Color Get(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  // Goes through Set, so a label wider than its block is cut at the edge.
  void Text(const std::string& s, int x, int y, Color c) {
    artfont::Draw(s, x, y, 1, [&](int px_, int py) { Set(px_, py, c); });
  }
};

constexpr Color kPaper = 0x303040, kGrid = 0x8090A0, kLabel = 0xFFF0A0;

// Diagonal bands 6 pixels wide, with 4x4 checks that swap a band's colour for the one three places
// on: (4, 0) gives kCols[0], (0, 0) gives kCols[3].
Color Busy(int x, int y) {  // stripes and checks in strong colours
  static const Color kCols[] = {0xE04040, 0x40C060, 0x4060E0, 0xF0D040, 0x202020, 0xF0F0F0};
  int band = ((x + y) / 6) % 6;
  return ((x / 4 + y / 4) % 2) ? kCols[band] : kCols[(band + 3) % 6];
}

// 0 means the picture has no grid and is shown as one cell.
int CellSize(const std::string& name) {
  if (name == "PTamaPic" || name == "TTamaPic") return 10;
  if (name == "BashiPic") return 20;
  if (name == "Maho9Pic") return 160;
  if (name.rfind("BtHikei", 0) == 0 || name == "World" || name == "Title") return 0;
  return 40;
}

// The picture at the given scale, cells parted by grid lines.
Block Sheet(const std::string& name, const plat::Image& img) {
  int cell = CellSize(name);
  int scale = (img.width <= 440 && img.height <= 200 && cell != 160) ? 2 : 1;
  int cw = cell ? cell : img.width, ch = cell ? cell : img.height;
  // Rounded up so that a partial last cell counts: 90 pixels in cells of 40 give 3.
  int nx = (img.width + cw - 1) / cw, ny = (img.height + ch - 1) / ch;
  // One more grid line than cells each way, plus 10 rows for the name. A 200x40 picture in cells
  // of 40 at scale 2 gives 406x92.
  Block b(img.width * scale + nx + 1, img.height * scale + ny + 1 + 10, kPaper);
  b.Text(name, 0, 0, kLabel);
  // The area is filled with the grid colour first; the lines are what the picture's pixels leave
  // uncovered.
  for (int y = 0; y < b.h - 10; ++y)
    for (int x = 0; x < b.w; ++x) b.Set(x, y + 10, kGrid);
  for (int y = 0; y < img.height * scale; ++y)
    for (int x = 0; x < img.width * scale; ++x) {
      int sx = x / scale, sy = y / scale;
      // Each cell passed shifts the pixel by one more. With cells of 40 at scale 2, x 79 lands on
      // column 80 and x 80 on column 82, leaving 81 as the line.
      b.Set(x + sx / cw + 1, y + sy / ch + 1 + 10, img.At(sx, sy));
    }
  return b;
}

// Every sprite of one picture drawn over the busy pattern, scale 2.
Block Composed(const std::string& name, const std::vector<assets::SpriteCell>& cells) {
  int w = 0, h = 0;
  for (const auto& c : cells) {
    w += c.w * 2 + 4;
    h = std::max(h, c.h * 2);
  }
  Block b(std::max(w, 8), h + 14, kPaper);
  b.Text(name + " over a pattern", 0, 0, kLabel);
  int ox = 0;
  for (const auto& c : cells) {
    const plat::Image& pic = assets::Picture(c.picture);
    const plat::Image& mask = assets::Picture(c.mask);
    for (int y = 0; y < c.h * 2; ++y)
      for (int x = 0; x < c.w * 2; ++x) {
        Color dst = Busy(x, y);
        // The order matters: OR turns the pattern white under the mask's white shape, then AND
        // puts the picture's colours there. Where the mask is black, the pattern survives only if
        // the picture is white.
        dst |= mask.At(c.mx + x / 2, c.my + y / 2);
        dst &= pic.At(c.x + x / 2, c.y + y / 2);
        b.Set(ox + x, 12 + y, dst);
      }
    ox += c.w * 2 + 4;
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: contactsheet OUT.png [NAME...]\n");
    return 2;
  }
  std::vector<Block> blocks;
  std::vector<assets::SpriteCell> cells = assets::SpriteCells();
  for (std::string_view nv : assets::PictureNames()) {
    std::string name(nv);
    // Without names everything is wanted; a name that matches no picture is passed over silently.
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || name == argv[i];
    if (!wanted) continue;
    const plat::Image& img = assets::Picture(name);
    blocks.push_back(Sheet(name, img));
    std::vector<assets::SpriteCell> mine;
    for (const auto& c : cells)
      if (c.picture == name) mine.push_back(c);
    // 30 sprites give blocks of 12, 12 and 6.
    for (size_t i = 0; i < mine.size(); i += 12)  // at most 12 to a row
      blocks.push_back(Composed(name, std::vector<assets::SpriteCell>(mine.begin() + i, mine.begin() + std::min(i + 12, mine.size()))));
  }
  // Lay the blocks out in rows.
  const int width = 1300;
  int x = 4, y = 4, row_h = 0;
  std::vector<std::pair<int, int>> at;
  for (const Block& b : blocks) {
    // The test x > 4 keeps a block too wide for any row from starting a new row when it is already
    // first in one.
    if (x + b.w > width - 4 && x > 4) {
      x = 4;
      y += row_h + 8;
      row_h = 0;
    }
    at.push_back({x, y});
    x += b.w + 8;
    row_h = std::max(row_h, b.h);
  }
  png_io::Pixels out;
  out.width = width;
  // y is still the top of the last row, so that row's height is added here.
  out.height = y + row_h + 4;
  out.data.assign(static_cast<size_t>(out.width) * out.height, kPaper);
  for (size_t i = 0; i < blocks.size(); ++i)
    for (int by = 0; by < blocks[i].h; ++by)
      for (int bx = 0; bx < blocks[i].w; ++bx) {
        int px = at[i].first + bx, py = at[i].second + by;
        // Cuts off what a too wide block has beyond the right edge.
        if (px < out.width && py < out.height) out.data[static_cast<size_t>(py) * out.width + px] = blocks[i].Get(bx, by);
      }
  if (!png_io::WriteFile(argv[1], out)) {
    std::fprintf(stderr, "contactsheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
