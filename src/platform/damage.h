// Where a picture changed: a grid of 8 x 8 pixel tiles over a surface, each
// set when something may have been drawn into it. It is conservative (a set
// tile may hold the same pixels as before, a clear one never changed) and
// cheap: a bit per tile, joined with OR, read back as rectangles.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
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
  // Marks the tiles of [x0, x1) x [y0, y1) that are set in `within` too (a
  // grid of this size; another size stands for everything).
  void AddWithin(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const DamageGrid& within);
  // This grid's tiles or the other's (same size; else everything).
  void Join(const DamageGrid& other);
  // This grid's tiles that the other does not have (a grid of another size
  // stands for everything, so nothing is left).
  void Subtract(const DamageGrid& other);
  // This grid's tiles that the other has too (a grid of another size stands
  // for everything, so all are kept).
  void Intersect(const DamageGrid& other);
  // Whether a tile is set in both (a grid of another size stands for
  // everything).
  bool Intersects(const DamageGrid& other) const;
  void Clear();
  bool Empty() const { return !any_; }
  bool All() const { return all_; }
  bool TileSet(int col, int row) const {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return false;
    return (bits_[static_cast<std::size_t>(row) * words_ + (col >> 6)] >> (col & 63)) & 1;
  }
  // Whether a tile that holds any of the pixels [x0, x1) x [y0, y1) is set.
  bool AnyIn(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const;
  // How many tiles are set.
  int Count() const;
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // The damaged part as rectangles in pixels, clipped to the picture: runs of
  // tiles in each tile row, joined downwards while they keep their columns.
  std::vector<Rect> Rects() const;
  // The same rectangles in the same order, handed to f one by one.
  template <class F>
  void ForEachRect(F&& f) const;
  // The damaged part as runs of tiles in each tile row, in pixels, clipped
  // to the picture (at most one rectangle per run and tile row): what a copy
  // that goes row by row needs, without the joining.
  template <class F>
  void ForEachRun(F&& f) const;
  // The same runs, cut to the tiles that hold any of the pixels
  // [x0, x1) x [y0, y1).
  template <class F>
  void ForEachRunWithin(int64_t x0, int64_t y0, int64_t x1, int64_t y1, F&& f) const;

 private:
  int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0, words_ = 0;
  bool any_ = false, all_ = false;
  std::vector<uint64_t> bits_;  // rows_ x words_

  void Recount();  // any_ and all_ again from the bits

  // The first set (flip 0) or clear (flip all ones) tile at or after column
  // c of a row; cols_ when there is none.
  int NextTile(const uint64_t* row, int c, uint64_t flip) const;
  int NextSet(const uint64_t* row, int c) const { return NextTile(row, c, 0); }
  int NextClear(const uint64_t* row, int c) const { return NextTile(row, c, ~uint64_t{0}); }
  Rect TileRect(int c0, int c1, int r0, int r1) const {
    const int x = c0 * kTile, y = r0 * kTile;
    return {x, y, (c1 + 1) * kTile < width_ ? (c1 + 1) * kTile - x : width_ - x,
            (r1 + 1) * kTile < height_ ? (r1 + 1) * kTile - y : height_ - y};
  }
  // An open rectangle (in tiles) while the rows are joined.
  struct Open {
    int c0, c1, r0, r1;
  };
};

inline int DamageGrid::NextTile(const uint64_t* row, int c, uint64_t flip) const {
  for (int wd = c >> 6; wd < words_; ++wd) {
    uint64_t bits = row[wd] ^ flip;
    if (wd == c >> 6) bits &= ~uint64_t{0} << (c & 63);
    if (bits) {
      const int at = wd * 64 + __builtin_ctzll(bits);
      return at < cols_ ? at : cols_;
    }
  }
  return cols_;
}

template <class F>
void DamageGrid::ForEachRun(F&& f) const {
  ForEachRunWithin(0, 0, width_, height_, std::forward<F>(f));
}

template <class F>
void DamageGrid::ForEachRunWithin(int64_t x0, int64_t y0, int64_t x1, int64_t y1, F&& f) const {
  x0 = x0 < 0 ? 0 : x0, y0 = y0 < 0 ? 0 : y0;
  x1 = x1 > width_ ? width_ : x1, y1 = y1 > height_ ? height_ : y1;
  if (!any_ || x0 >= x1 || y0 >= y1) return;
  const int c0 = static_cast<int>(x0 / kTile), c1 = static_cast<int>((x1 - 1) / kTile) + 1;
  const int r0 = static_cast<int>(y0 / kTile), r1 = static_cast<int>((y1 - 1) / kTile);
  if (all_) {
    f(TileRect(c0, c1 - 1, r0, r1));
    return;
  }
  for (int r = r0; r <= r1; ++r) {
    const uint64_t* row = bits_.data() + static_cast<std::size_t>(r) * words_;
    for (int c = NextSet(row, c0); c < c1;) {
      const int end = std::min(NextClear(row, c), c1);
      f(TileRect(c, end - 1, r, r));
      c = end < c1 ? NextSet(row, end) : c1;
    }
  }
}

template <class F>
void DamageGrid::ForEachRect(F&& f) const {
  if (!any_) return;
  if (all_) {
    f(Rect{0, 0, width_, height_});
    return;
  }
  // A run of a row extends the open rectangle of the row above with the same
  // columns; the open rectangles that no run extends close after the row, in
  // their order. Both lists run left to right, so one pass matches them.
  std::vector<Open> open, next;
  for (int r = 0; r < rows_; ++r) {
    next.clear();
    const uint64_t* row = bits_.data() + static_cast<std::size_t>(r) * words_;
    std::size_t o = 0;
    for (int c = NextSet(row, 0); c < cols_;) {
      const int end = NextClear(row, c);
      const int c0 = c, c1 = end - 1;
      while (o < open.size() && open[o].c0 < c0) ++o;
      if (o < open.size() && open[o].c0 == c0 && open[o].c1 == c1) {
        next.push_back({c0, c1, open[o].r0, r});
        open[o].r1 = -1;  // extended: not closed
        ++o;
      } else {
        next.push_back({c0, c1, r, r});
      }
      c = end < cols_ ? NextSet(row, end) : cols_;
    }
    for (const Open& op : open)
      if (op.r1 >= 0) f(TileRect(op.c0, op.c1, op.r0, op.r1));
    open.swap(next);
  }
  for (const Open& op : open) f(TileRect(op.c0, op.c1, op.r0, op.r1));
}

}  // namespace plat
