// Where a picture changed: a grid of 8 x 8 pixel tiles over a surface, each
// set when something may have been drawn into it. It is conservative (a set
// tile may hold the same pixels as before, a clear one never changed) and
// cheap: a bit per tile, joined with OR, read back as rectangles.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

class DamageGrid {
 public:
  static constexpr int kTile = 8;

  DamageGrid() = default;
  DamageGrid(int width, int height) { Reset(width, height); }
  // A grid for a picture of this size, nothing damaged.
  void Reset(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Marks the pixels [x0, x1) x [y0, y1), clipped to the picture.
  void Add(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  void AddRect(const Rect& r) { Add(r.x, r.y, static_cast<int64_t>(r.x) + r.w, static_cast<int64_t>(r.y) + r.h); }
  void AddAll();
  // This grid's tiles or the other's (same size; else everything).
  void Join(const DamageGrid& other);
  void Clear();
  bool Empty() const { return !any_; }
  bool All() const { return all_; }
  bool TileSet(int col, int row) const;
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // The damaged part as rectangles in pixels, clipped to the picture: runs of
  // tiles in each tile row, joined downwards while they keep their columns.
  std::vector<Rect> Rects() const;

 private:
  int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0, words_ = 0;
  bool any_ = false, all_ = false;
  std::vector<uint64_t> bits_;  // rows_ x words_
};

}  // namespace plat
