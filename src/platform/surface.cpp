// The drawing model of a picture surface: back colour, picture, persistent
// and screen images and the backing flag.
#include "platform/surface.h"

#include "platform/pixel_rows.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// dst := back colour with the picture laid over it from the top-left corner.
void Compose(Image& dst, int w, int h, Color back, const Image& picture) {
  dst.width = w;
  dst.height = h;
  dst.pixels.assign(static_cast<size_t>(w) * h, back);
  const int cw = std::min(w, picture.width), ch = std::min(h, picture.height);
  if (cw <= 0 || ch <= 0) return;
  for (int y = 0; y < ch; ++y) {
    std::memcpy(dst.pixels.data() + static_cast<size_t>(y) * w,
                picture.pixels.data() + static_cast<size_t>(y) * picture.width, sizeof(Color) * cw);
  }
}

// Keeps the overlap of img and the new size; the new area gets the back colour.
void Crop(Image& img, int w, int h, Color back) {
  Image out(w, h, back);
  const int cw = std::min(w, img.width), ch = std::min(h, img.height);
  for (int y = 0; y < ch; ++y) {
    std::memcpy(out.pixels.data() + static_cast<size_t>(y) * w,
                img.pixels.data() + static_cast<size_t>(y) * img.width, sizeof(Color) * std::max(cw, 0));
  }
  img = std::move(out);
}

}  // namespace

namespace {
uint64_t g_surfaces = 0;
}

// Each drawing call adds one; a surface made anew starts from a value of its
// own, so it is never taken for the one it replaces.
void Surface::Touch() {
  ++generation_;
  damage_.AddAll();
  shownDamage_.AddAll();
}

void Surface::Touch(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  ++generation_;
  damage_.Add(x0, y0, x1, y1);
  shownDamage_.Add(x0, y0, x1, y1);
}

// The tiles of a grid of this surface's size (else everything).
void Surface::Touch(const DamageGrid& where) {
  if (where.Width() != width_ || where.Height() != height_) return Touch();
  ++generation_;
  damage_.Join(where);
  shownDamage_.Join(where);
}

void Surface::TouchWithin(const DamageGrid& tiles, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  ++generation_;
  damage_.AddWithin(x0, y0, x1, y1, tiles);
  shownDamage_.AddWithin(x0, y0, x1, y1, tiles);
}

void Surface::MarkDamaged(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  Use();
  Touch(x0, y0, x1, y1);
}
void Surface::MarkDamaged(const DamageGrid& where) {
  Use();
  if (where.Empty() && where.Width() == width_ && where.Height() == height_) return;
  Touch(where);
}
void Surface::InvalidateAll() {
  Use();
  Touch();
}

namespace {

// Pixels [x, end) of row y (d: the row's first pixel) back to the picture
// over the back colour.
inline void RestoreRow(Color* d, int y, int x, int end, const Image& picture, Color back) {
  if (y < picture.height && x < picture.width) {
    const int n = std::min(end, picture.width) - x;
    std::memcpy(d + x, picture.pixels.data() + static_cast<size_t>(y) * picture.width + x, sizeof(Color) * n);
    x += n;
  }
  if (x < end) std::fill(d + x, d + end, back);
}

// Rows of run r back to clean (an image of the surface's size) or, without
// one, to the picture over the back colour.
void RestoreRun(Image& img, const Rect& r, const Image* clean, const Image& picture, Color back) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    Color* d = img.pixels.data() + static_cast<size_t>(y) * img.width;
    if (clean) std::memcpy(d + r.x, clean->pixels.data() + static_cast<size_t>(y) * img.width + r.x, sizeof(Color) * r.w);
    else RestoreRow(d, y, r.x, r.x + r.w, picture, back);
  }
}

// clean when it is of the image's size, else none.
const Image* Fitting(const Image* clean, const Image& img) {
  return clean && clean->width == img.width && clean->height == img.height ? clean : nullptr;
}

}  // namespace

void Surface::ClsWhere(const DamageGrid& where, const Image* clean) {
  Use();
  if (!hasImages_) MakeImages();
  clean = Fitting(clean, persistent_);
  if (!autoRedraw_ || (where.All() && !clean) || where.Width() != width_ || where.Height() != height_) return Cls();
  currentX = 0;
  currentY = 0;
  if (where.Empty()) return;
  const Image& picture = Picture();
  where.ForEachRun([&](const Rect& r) { RestoreRun(persistent_, r, clean, picture, back_); });
  Touch(where);
}

void Surface::HandOverWhere(Surface& dst, const DamageGrid& where, const Image* clean) {
  Use();
  if (!hasImages_) MakeImages();
  Image& to = dst.Target();
  clean = Fitting(clean, persistent_);
  if (!autoRedraw_ || &to == &persistent_ || (where.All() && !clean) || where.Width() != width_ ||
      where.Height() != height_ || to.width != width_ || to.height != height_) {
    dst.CopyFromWhere(*this, where);
    return ClsWhere(where, clean);
  }
  currentX = 0;
  currentY = 0;
  if (where.Empty()) return;
  Image& img = persistent_;
  const Image& picture = Picture();
  // The background to hand back in the same pass: clean, or the picture
  // where it covers the run.
  const Image* back = clean ? clean : picture.width == width_ ? &picture : nullptr;
  where.ForEachRun([&](const Rect& r) {
    const size_t first = static_cast<size_t>(r.y) * width_ + r.x;
    if (back && r.y + r.h <= back->height) {
      HandOverRows(to.pixels.data() + first, img.pixels.data() + first, back->pixels.data() + first, width_, r.w, r.h);
      return;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
      const size_t at = static_cast<size_t>(y) * width_ + r.x;
      std::memcpy(to.pixels.data() + at, img.pixels.data() + at, sizeof(Color) * r.w);
    }
    RestoreRun(img, r, nullptr, picture, back_);
  });
  dst.Touch(where);
  Touch(where);
}

namespace {

// to := from in the tiles of where (images and grid of one size), as whole
// runs: comparing first costs as much as copying.
void CopyTiles(Image& to, const Image& from, const DamageGrid& where) {
  const int w = to.width;
  where.ForEachRun([&](const Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const size_t at = static_cast<size_t>(y) * w + r.x;
      std::memcpy(to.pixels.data() + at, from.pixels.data() + at, sizeof(Color) * r.w);
    }
  });
}

}  // namespace

void Surface::CopyFromWhere(const Surface& src, const DamageGrid& where) {
  Use();
  const Image& from = src.Target();
  Image& to = Target();
  if (from.width != to.width || from.height != to.height || where.Width() != to.width ||
      where.Height() != to.height) {
    BitBlt(0, 0, to.width, to.height, src, 0, 0, Rop::SrcCopy);
    return;
  }
  if (where.Empty()) return;
  CopyTiles(to, from, where);
  Touch(where);
}

bool Surface::ExchangeTargets(Surface& other, const DamageGrid& where) {
  Use();
  Image &a = Target(), &b = other.Target();
  if (&a == &b || a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return false;
  a.pixels.swap(b.pixels);
  Touch(where);
  other.Touch(where);
  return true;
}

bool Surface::ExchangeTargets(Surface& other, const DamageGrid& where, const DamageGrid& keep) {
  if (keep.Width() != width_ || keep.Height() != height_) return false;
  if (!ExchangeTargets(other, where)) return false;
  if (keep.Empty()) return true;
  CopyTiles(Target(), other.Target(), keep);
  other.Touch(keep);
  return true;
}

// The images are made when first drawn into or shown; until then they are
// the back colour with the picture, which is all a new, cleared, or
// recoloured surface holds. The screen image is kept only while backing is
// off (with backing on, what is shown is the persistent image).
Surface::Surface(int width, int height, Color back)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), back_(back), damage_(width_, height_),
      shownDamage_(width_, height_) {
  generation_ = ++g_surfaces << 32;
}

void Surface::RunBeforeUse() const {
  // Forgotten first: the call may use the surface itself.
  const std::function<void()> f = std::move(beforeUse_.f);
  beforeUse_.f = nullptr;
  f();
}

void Surface::MakeImages() const {
  hasImages_ = true;
  Compose(persistent_, width_, height_, back_, Picture());
  if (!autoRedraw_) screen_ = persistent_;
}

void Surface::ReleaseImages() {
  Use();
  hasImages_ = false;
  persistent_ = Image();
  screen_ = Image();
}

void Surface::Resize(int width, int height) {
  Use();
  // A picture that reaches past the old size stays cut at it.
  if (!hasImages_ && (Picture().width > width_ || Picture().height > height_)) MakeImages();
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (hasImages_) {
    Crop(persistent_, width_, height_, back_);
    if (!autoRedraw_) Crop(screen_, width_, height_, back_);
  }
  damage_.Reset(width_, height_);
  shownDamage_.Reset(width_, height_);
  Touch();
}

void Surface::SetBackColor(Color c) {
  Use();
  back_ = c;
  if (hasImages_) MakeImages();
  Touch();
}

void Surface::SetPicture(const Image& picture) {
  SetPicture(picture.Empty() ? nullptr : std::make_shared<const Image>(picture));
}

void Surface::SetPicture(std::shared_ptr<const Image> picture) {
  Use();
  picture_ = std::move(picture);
  if (hasImages_) MakeImages();
  Touch();
}

void Surface::ClearPicture() { SetPicture(Image()); }

void Surface::SnapshotToPicture() {
  Use();
  if (!hasImages_) MakeImages();
  picture_ = std::make_shared<const Image>(persistent_);
  Touch();
}

void Surface::SetAutoRedraw(bool on) {
  Use();
  if (on == autoRedraw_) return;
  // What was shown stays shown: switching backing off keeps the persistent
  // image on the screen until something is drawn over it.
  if (hasImages_) screen_ = on ? Image() : persistent_;
  autoRedraw_ = on;
  Touch();
}

void Surface::Cls() {
  Use();
  if (!hasImages_) {
    // Already the back colour with the picture.
  } else if (autoRedraw_) {
    Compose(persistent_, width_, height_, back_, Picture());
  } else {
    screen_ = persistent_;
  }
  currentX = 0;
  currentY = 0;
  Touch();
}

void Surface::Refresh() {
  Use();
  if (!autoRedraw_ && hasImages_) screen_ = persistent_;
  Touch();
}

const Image& Surface::Target() const {
  Use();
  if (!hasImages_) MakeImages();
  return autoRedraw_ ? persistent_ : screen_;
}
Image& Surface::Target() {
  Use();
  if (!hasImages_) MakeImages();
  return autoRedraw_ ? persistent_ : screen_;
}
const Image& Surface::Screen() const { return Target(); }

Color Surface::Pixel(int x, int y) const {
  const Image& s = Screen();
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  return s.At(x, y);
}

}  // namespace plat
