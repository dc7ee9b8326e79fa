/*
 * Records a run of drawing as an OR image and an AND image, then applies it to other pictures with
 * row operations alone. Build draws the run onto black and onto white, and narrows the damaged
 * area to the tiles that really alter something. PutOverWhere combines the two images with a
 * source picture in the tiles the caller asks for, so Build has to come first.
 */
#include "platform/overlay.h"

#include "platform/pixel_rows.h"

#include <algorithm>

namespace plat {

namespace {

constexpr Color kWhite = 0x00FFFFFFu;

// Whether the overlay leaves every pixel of the rectangle as it is.
bool Unchanged(const Image& low, const Image& high, const Rect& r) {
  // Black that stays black and white that stays white mean (d | 0) & white, which is d for every
  // colour d.
  for (int y = r.y; y < r.y + r.h; ++y) {
    const Color* a = low.pixels.data() + static_cast<size_t>(y) * low.width + r.x;
    const Color* b = high.pixels.data() + static_cast<size_t>(y) * high.width + r.x;
    for (int i = 0; i < r.w; ++i) {
      if (a[i] != 0 || b[i] != kWhite) return false;
    }
  }
  return true;
}

}  // namespace

void Overlay::Build(int width, int height, const std::function<void(Surface&)>& draw) {
  low_ = Surface(width, height, 0);
  high_ = Surface(width, height, kWhite);
  for (Surface* s : {&low_, &high_}) {
    s->SetAutoRedraw(true);
    // Damage is counted from here, so only what the run itself draws on has to be compared below.
    s->ClearDamage();
  }
  draw(low_);
  draw(high_);
  DamageGrid drawn = low_.Damage();
  drawn.Join(high_.Damage());
  tiles_.Reset(width, height);
  const Image& a = low_.Target();
  const Image& b = high_.Target();
  constexpr int t = DamageGrid::kTile;
  drawn.ForEachRun([&](const Rect& run) {
    for (int y = run.y; y < run.y + run.h; y += t) {
      for (int x = run.x; x < run.x + run.w; x += t) {
        const Rect tile{x, y, std::min(t, run.x + run.w - x), std::min(t, run.y + run.h - y)};
        if (!Unchanged(a, b, tile)) tiles_.AddRect(tile);
      }
    }
  });
  built_ = true;
}

bool Overlay::PutOverWhere(Surface& dst, const Surface& src, const DamageGrid& where) const {
  const Image& from = src.Target();
  return PutOverWhere(dst.Target(), from, where);
}

bool Overlay::PutOverWhere(Image& to, const Image& from, const DamageGrid& where) const {
  const Image& a = low_.Target();
  const Image& b = high_.Target();
  const int w = a.width;
  // All sizes must equal the low image's, because one offset and one row stride serve all four
  // pictures below.
  for (const Image* img : {&b, &from, static_cast<const Image*>(&to)}) {
    if (img->width != w || img->height != a.height) return false;
  }
  if (where.Width() != w || where.Height() != a.height) return false;
  if (where.Empty()) return true;
  where.ForEachRun([&](const Rect& r) {
    const size_t at = static_cast<size_t>(r.y) * w + r.x;
    // For a box masked with c, low is 0 and high is c, giving d & c; for one merged with c, low is
    // c and high is white, giving d | c.
    OrAndRows(to.pixels.data() + at, w, from.pixels.data() + at, w, a.pixels.data() + at, w, b.pixels.data() + at, w,
              r.w, r.h);
  });
  return true;
}

}  // namespace plat
