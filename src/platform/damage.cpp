/*
 * Keeps one bit per tile, packed 64 to a word and row by row, and marks, combines and queries
 * those bits. Pixel ranges are clipped to the picture, turned into inclusive tile ranges and then
 * into one mask per word. any_ and all_ allow quick exits: any_ is false exactly when no bit is
 * set, while all_ may stay false on a grid that Add has filled piece by piece. Bits past the last
 * column must stay clear, because Recount and Count rely on it.
 */
#include "platform/damage.h"

#include <algorithm>

namespace plat {

void DamageGrid::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Rounded up, so a partial tile at the edge counts: a width of 20 gives 3 columns. In the same
  // way 65 columns take 2 words.
  cols_ = (width_ + kTile - 1) / kTile;
  rows_ = (height_ + kTile - 1) / kTile;
  words_ = (cols_ + 63) / 64;
  bits_.assign(static_cast<size_t>(rows_) * words_, 0);
  any_ = all_ = false;
}

void DamageGrid::Add(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, width_);
  y1 = std::min<int64_t>(y1, height_);
  if (x0 >= x1 || y0 >= y1 || all_) return;
  // The end is exclusive, hence the - 1: x0 = 5 and x1 = 17 touch tiles 0 to 2, while x1 = 16
  // would stop at tile 1.
  const int c0 = static_cast<int>(x0 / kTile), c1 = static_cast<int>((x1 - 1) / kTile);
  const int r0 = static_cast<int>(y0 / kTile), r1 = static_cast<int>((y1 - 1) / kTile);
  for (int r = r0; r <= r1; ++r) {
    uint64_t* row = bits_.data() + static_cast<size_t>(r) * words_;
    for (int wd = c0 >> 6; wd <= c1 >> 6; ++wd) {
      const int lo = std::max(c0, wd * 64) - wd * 64, hi = std::min(c1, wd * 64 + 63) - wd * 64;
      // A shift by 64 is undefined, so a mask up to bit 63 is written out. Columns 60 to 70 become
      // bits 60 to 63 of word 0 and bits 0 to 6 of word 1.
      const uint64_t upTo = hi == 63 ? ~uint64_t{0} : (uint64_t{1} << (hi + 1)) - 1;
      row[wd] |= upTo & ~((uint64_t{1} << lo) - 1);
    }
  }
  any_ = true;
}

void DamageGrid::AddWithin(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const DamageGrid& within) {
  if (within.width_ != width_ || within.height_ != height_ || within.all_) return Add(x0, y0, x1, y1);
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, width_);
  y1 = std::min<int64_t>(y1, height_);
  if (x0 >= x1 || y0 >= y1 || all_ || !within.any_) return;
  const int c0 = static_cast<int>(x0 / kTile), c1 = static_cast<int>((x1 - 1) / kTile);
  const int r0 = static_cast<int>(y0 / kTile), r1 = static_cast<int>((y1 - 1) / kTile);
  for (int r = r0; r <= r1; ++r) {
    uint64_t* row = bits_.data() + static_cast<size_t>(r) * words_;
    const uint64_t* in = within.bits_.data() + static_cast<size_t>(r) * words_;
    for (int wd = c0 >> 6; wd <= c1 >> 6; ++wd) {
      const int lo = std::max(c0, wd * 64) - wd * 64, hi = std::min(c1, wd * 64 + 63) - wd * 64;
      const uint64_t upTo = hi == 63 ? ~uint64_t{0} : (uint64_t{1} << (hi + 1)) - 1;
      const uint64_t add = upTo & ~((uint64_t{1} << lo) - 1) & in[wd];
      row[wd] |= add;
      // The range may meet no set tile of the other grid, so any_ follows the bits really added.
      any_ = any_ || add != 0;
    }
  }
}

void DamageGrid::AddAll() {
  if (cols_ == 0 || rows_ == 0) return;
  // Goes over the real columns instead of filling whole words, which would set bits past the last
  // column.
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) bits_[static_cast<size_t>(r) * words_ + (c >> 6)] |= uint64_t{1} << (c & 63);
  any_ = all_ = true;
}

void DamageGrid::Join(const DamageGrid& o) {
  if (!o.any_) return;
  if (o.width_ != width_ || o.height_ != height_) return AddAll();
  for (size_t i = 0; i < bits_.size(); ++i) bits_[i] |= o.bits_[i];
  any_ = true;
  all_ = all_ || o.all_;
}

void DamageGrid::Subtract(const DamageGrid& o) {
  if (!any_ || !o.any_) return;
  if (o.width_ != width_ || o.height_ != height_ || o.all_) return Clear();
  for (size_t i = 0; i < bits_.size(); ++i) bits_[i] &= ~o.bits_[i];
  // Taking tiles away can empty the grid or end its being full, and only a pass over the bits can
  // tell.
  Recount();
}

void DamageGrid::Intersect(const DamageGrid& o) {
  if (!any_ || o.width_ != width_ || o.height_ != height_ || o.all_) return;
  if (!o.any_) return Clear();
  for (size_t i = 0; i < bits_.size(); ++i) bits_[i] &= o.bits_[i];
  Recount();
}

bool DamageGrid::Intersects(const DamageGrid& o) const {
  if (!any_ || !o.any_) return false;
  if (o.width_ != width_ || o.height_ != height_ || all_ || o.all_) return true;
  for (size_t i = 0; i < bits_.size(); ++i)
    if (bits_[i] & o.bits_[i]) return true;
  return false;
}

void DamageGrid::Recount() {
  // Bits past the last column are never set, so a full word count compares
  // against the tiles of each row.
  any_ = false;
  all_ = cols_ > 0 && rows_ > 0;
  for (int r = 0; r < rows_; ++r) {
    const uint64_t* row = bits_.data() + static_cast<size_t>(r) * words_;
    for (int wd = 0; wd < words_; ++wd) {
      // The last word may be partly used: with 70 columns, word 1 has 6 tiles and counts as full
      // at 0x3F.
      const int tiles = std::min(64, cols_ - wd * 64);
      const uint64_t full = tiles == 64 ? ~uint64_t{0} : (uint64_t{1} << tiles) - 1;
      if (row[wd] != 0) any_ = true;
      if (row[wd] != full) all_ = false;
    }
  }
}

void DamageGrid::Clear() {
  if (!any_) return;
  std::fill(bits_.begin(), bits_.end(), 0);
  any_ = all_ = false;
}

bool DamageGrid::AnyIn(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, width_);
  y1 = std::min<int64_t>(y1, height_);
  if (x0 >= x1 || y0 >= y1 || !any_) return false;
  if (all_) return true;
  const int c0 = static_cast<int>(x0 / kTile), c1 = static_cast<int>((x1 - 1) / kTile);
  const int r0 = static_cast<int>(y0 / kTile), r1 = static_cast<int>((y1 - 1) / kTile);
  for (int r = r0; r <= r1; ++r) {
    const uint64_t* row = bits_.data() + static_cast<size_t>(r) * words_;
    // NextSet gives cols_ when the row has no further set tile. That is beyond c1, so one
    // comparison covers both cases.
    if (NextSet(row, c0) <= c1) return true;
  }
  return false;
}

int DamageGrid::Count() const {
  if (!any_) return 0;
  // The bits of a word counted in place: without the processor's own count
  // (not in the plain instruction set) the builtin is a call per word.
  auto ones = [](uint64_t x) {
    // The counts build up in pairs of bits, then in fours, then in bytes, and the multiplication
    // adds the eight bytes into the top one. The largest sum, 64, fits there.
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
  };
  int n = 0;
  for (uint64_t w : bits_) n += ones(w);
  return n;
}

std::vector<Rect> DamageGrid::Rects() const {
  std::vector<Rect> out;
  ForEachRect([&out](const Rect& r) { out.push_back(r); });
  return out;
}

}  // namespace plat
