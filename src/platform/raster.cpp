// Block transfers: BitBlt and StretchBlt with the three raster operations.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pixel_rows.h"
#include "platform/raster_detail.h"
#include "platform/surface.h"

namespace plat {

namespace {

void RopRow(Color* d, const Color* s, int n, Rop rop) {
  switch (rop) {
    case Rop::SrcCopy: std::memmove(d, s, sizeof(Color) * n); break;
    case Rop::SrcPaint: for (int i = 0; i < n; ++i) d[i] |= s[i]; break;
    case Rop::SrcAnd: for (int i = 0; i < n; ++i) d[i] &= s[i]; break;
  }
}

// Copies rows of src into dst after clipping both rectangles. Where src and
// dst are the same image and the rectangles overlap, the source is read
// before anything is written.
void Blit(Image& dst, int x, int y, int w, int h, const Image& src, int sx, int sy, Rop rop) {
  if (w <= 0 || h <= 0) return;
  // Clip against the source: pixels without a source leave dst unchanged.
  if (sx < 0) { x -= sx; w += sx; sx = 0; }
  if (sy < 0) { y -= sy; h += sy; sy = 0; }
  w = std::min(w, src.width - sx);
  h = std::min(h, src.height - sy);
  // Clip against the destination.
  if (x < 0) { sx -= x; w += x; x = 0; }
  if (y < 0) { sy -= y; h += y; y = 0; }
  w = std::min(w, dst.width - x);
  h = std::min(h, dst.height - y);
  if (w <= 0 || h <= 0) return;

  const Color* sp = src.pixels.data() + static_cast<size_t>(sy) * src.width + sx;
  Color* dp = dst.pixels.data() + static_cast<size_t>(y) * dst.width + x;
  const bool same = &dst == &src;
  if (same && rop != Rop::SrcCopy && sy == y && sx < x && sx + w > x) {
    // Same rows, shifted right, read-modify-write: take a copy of the source.
    std::vector<Color> tmp(static_cast<size_t>(w) * h);
    for (int r = 0; r < h; ++r) std::memcpy(tmp.data() + static_cast<size_t>(r) * w, sp + static_cast<size_t>(r) * src.width, sizeof(Color) * w);
    for (int r = 0; r < h; ++r) RopRow(dp + static_cast<size_t>(r) * dst.width, tmp.data() + static_cast<size_t>(r) * w, w, rop);
    return;
  }
  if (same && y > sy) {  // moving down: walk rows bottom-up
    for (int r = h - 1; r >= 0; --r) RopRow(dp + static_cast<size_t>(r) * dst.width, sp + static_cast<size_t>(r) * src.width, w, rop);
  } else {
    for (int r = 0; r < h; ++r) RopRow(dp + static_cast<size_t>(r) * dst.width, sp + static_cast<size_t>(r) * src.width, w, rop);
  }
}

// The mask ORed in, then the picture ANDed, in one pass: the same pixels as
// the two transfers one after the other, when both sources cover every
// pixel of the destination that is drawn and neither is the destination
// itself. False (nothing drawn) otherwise.
bool MaskedInOnePass(Image& dst, int x, int y, int w, int h, const Image& mask, int mx, int my, const Image& pic,
                     int px, int py) {
  if (&dst == &mask || &dst == &pic) return false;
  if (w <= 0 || h <= 0) return true;
  // The part of the rectangle inside the destination.
  const int i0 = std::max(0, -x), j0 = std::max(0, -y);
  const int i1 = std::min(w, dst.width - x), j1 = std::min(h, dst.height - y);
  if (i1 <= i0 || j1 <= j0) return true;
  const auto inside = [&](const Image& s, int sx, int sy) {
    return sx + i0 >= 0 && sy + j0 >= 0 && sx + i1 <= s.width && sy + j1 <= s.height;
  };
  if (!inside(mask, mx, my) || !inside(pic, px, py)) return false;
  OrAndRowsInPlace(dst.pixels.data() + static_cast<size_t>(y + j0) * dst.width + x + i0, dst.width,
                   mask.pixels.data() + static_cast<size_t>(my + j0) * mask.width + mx + i0, mask.width,
                   pic.pixels.data() + static_cast<size_t>(py + j0) * pic.width + px + i0, pic.width, i1 - i0, j1 - j0);
  return true;
}

}  // namespace

void Surface::BitBltMasked(int x, int y, int w, int h, const Image& mask, int mx, int my, const Image& pic, int px,
                           int py) {
  if (!MaskedInOnePass(Target(), x, y, w, h, mask, mx, my, pic, px, py)) {
    Blit(Target(), x, y, w, h, mask, mx, my, Rop::SrcPaint);
    Blit(Target(), x, y, w, h, pic, px, py, Rop::SrcAnd);
  }
  Touch(x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h);
}

void Surface::BitBltMasked(int x, int y, int w, int h, const Surface& mask, int mx, int my, const Surface& pic, int px,
                           int py) {
  BitBltMasked(x, y, w, h, mask.Target(), mx, my, pic.Target(), px, py);
}

void Surface::BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
  Blit(Target(), x, y, w, h, src.Target(), sx, sy, rop);
  Touch(x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h);
}

void Surface::BitBlt(int x, int y, int w, int h, const Image& src, int sx, int sy, Rop rop) {
  Blit(Target(), x, y, w, h, src, sx, sy, rop);
  Touch(x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h);
}

void Surface::StretchBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh, Rop rop) {
  Touch(std::min<int64_t>(x, static_cast<int64_t>(x) + w), std::min<int64_t>(y, static_cast<int64_t>(y) + h),
        std::max<int64_t>(x, static_cast<int64_t>(x) + w), std::max<int64_t>(y, static_cast<int64_t>(y) + h));
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return;
  // A negative extent mirrors: normalise the destination and flip the source.
  if (w < 0) { x += w; w = -w; sx += sw; sw = -sw; }
  if (h < 0) { y += h; h = -h; sy += sh; sh = -sh; }
  Image& dst = Target();
  const Image* from = &src.Target();
  Image copy;
  if (from == &dst) {
    copy = *from;
    from = &copy;
  }
  const int x0 = std::max(x, 0), x1 = std::min(x + w, dst.width);
  const int y0 = std::max(y, 0), y1 = std::min(y + h, dst.height);
  if (x0 >= x1 || y0 >= y1) return;
  // Source column of each destination column (sample at the pixel centre);
  // -1 where it falls outside the source.
  auto sample = [](int i, int n, int s0, int sn, int limit) {
    const int64_t num = (2 * static_cast<int64_t>(i) + 1) * sn;
    const int64_t den = 2 * static_cast<int64_t>(n);
    int64_t q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;  // floor
    const int64_t v = s0 + q;
    return (v < 0 || v >= limit) ? -1 : static_cast<int>(v);
  };
  // One column table per thread, grown but never shrunk, so that a stretch
  // allocates nothing once the widest one has been made.
  static thread_local std::vector<int> cols;
  cols.resize(static_cast<size_t>(x1 - x0));
  for (int dx = x0; dx < x1; ++dx) cols[dx - x0] = sample(dx - x, w, sx, sw, from->width);
  for (int dy = y0; dy < y1; ++dy) {
    const int row = sample(dy - y, h, sy, sh, from->height);
    if (row < 0) continue;
    const Color* s = from->pixels.data() + static_cast<size_t>(row) * from->width;
    Color* d = dst.pixels.data() + static_cast<size_t>(dy) * dst.width + x0;
    const int n = x1 - x0;
    switch (rop) {
      case Rop::SrcCopy: for (int i = 0; i < n; ++i) if (cols[i] >= 0) d[i] = s[cols[i]]; break;
      case Rop::SrcPaint: for (int i = 0; i < n; ++i) if (cols[i] >= 0) d[i] |= s[cols[i]]; break;
      case Rop::SrcAnd: for (int i = 0; i < n; ++i) if (cols[i] >= 0) d[i] &= s[cols[i]]; break;
    }
  }
}

}  // namespace plat
