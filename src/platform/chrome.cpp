/*
 * Draws rectangles, 3D edges, text lines and whole window frames as pixels into an Image. Fill,
 * Blit and Text each work out the drawable bounds from one shared clip rectangle, and the edge,
 * disc, triangle and frame helpers draw through them, so the clip holds for those too. The clip is
 * tied to no particular picture and stays in force until it is set again or cleared. Text renders
 * a line once per font, string and colour, then copies the stored pixels on later calls.
 */
#include "platform/chrome.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/text.h"
#include "platform/wrap.h"

namespace plat::chrome {

namespace {
ClipRect g_clip;
// The part of the picture that may be drawn: the picture within the clip.
struct Bounds {
  int x0, y0, x1, y1;
};
// The bounds are half-open, x1 and y1 being one past the last pixel. They come out empty or
// inverted when the clip misses the picture, so each caller has to cope with that.
Bounds Allowed(const Image& img) {
  return {std::max(0, g_clip.x), std::max(0, g_clip.y), std::min(img.width, g_clip.x + g_clip.w),
          std::min(img.height, g_clip.y + g_clip.h)};
}
}  // namespace

void SetClip(const ClipRect& clip) { g_clip = clip; }
void ClearClip() { g_clip = ClipRect{}; }

void Fill(Image& img, int x, int y, int w, int h, Color c) {
  const Bounds a = Allowed(img);
  const int x0 = std::max(a.x0, x), y0 = std::max(a.y0, y);
  const int x1 = std::min(a.x1, x + w), y1 = std::min(a.y1, y + h);
  // Only the width needs a test. With no rows the loop does not run, but with no columns At would
  // still be asked for a pixel that may lie outside the picture.
  if (x1 <= x0) return;
  for (int yy = y0; yy < y1; ++yy) std::fill_n(&img.At(x0, yy), x1 - x0, c);
}

void Raised(Image& img, int x, int y, int w, int h, bool pressed) {
  const Color tl = pressed ? kDark : kLight, br = pressed ? kLight : kDark;
  Fill(img, x, y, w, 1, tl);
  Fill(img, x, y, 1, h, tl);
  // The bottom and right edges are drawn last and so own the top-right and bottom-left corners.
  Fill(img, x, y + h - 1, w, 1, br);
  Fill(img, x + w - 1, y, 1, h, br);
  if (w > 2 && h > 2) {
    Fill(img, x + 1, y + h - 2, w - 2, 1, pressed ? kFace : kShadow);
    Fill(img, x + w - 2, y + 1, 1, h - 2, pressed ? kFace : kShadow);
  }
}

void Sunken(Image& img, int x, int y, int w, int h) {
  Fill(img, x, y, w, 1, kShadow);
  Fill(img, x, y, 1, h, kShadow);
  Fill(img, x, y + h - 1, w, 1, kLight);
  Fill(img, x + w - 1, y, 1, h, kLight);
  if (w > 2 && h > 2) {
    Fill(img, x + 1, y + 1, w - 2, 1, kDark);
    Fill(img, x + 1, y + 1, 1, h - 2, kDark);
  }
}

void Blit(Image& dst, int x, int y, const Image& src) {
  const Bounds a = Allowed(dst);
  // Source pixels cut off at the left or top are skipped, not shifted: at x = -10 with the bounds
  // starting at 0, copying starts at source column 10.
  const int x0 = std::max(a.x0, x), y0 = std::max(a.y0, y);
  const int x1 = std::min(a.x1, x + src.width), y1 = std::min(a.y1, y + src.height);
  for (int yy = y0; yy < y1; ++yy)
    std::copy_n(&src.pixels[static_cast<size_t>(yy - y) * src.width + (x0 - x)], std::max(0, x1 - x0),
                &dst.pixels[static_cast<size_t>(yy) * dst.width + x0]);
}

namespace {
// The window manager draws the same captions at every picture: keep each
// rendered line (glyph pixels over a marker colour) and its measures.
constexpr Color kNoInk = 0xFF000000u;  // outside the 24-bit colours drawn
using TextKey = std::tuple<std::string, double, bool, bool, std::string, Color>;
struct Rendered {
  Image ink;
  int width = 0;
};
std::map<TextKey, Rendered>& TextCache() {
  static std::map<TextKey, Rendered> cache;
  return cache;
}
std::map<std::tuple<std::string, double, bool, bool, std::string>, int>& WidthCache() {
  static std::map<std::tuple<std::string, double, bool, bool, std::string>, int> cache;
  return cache;
}
constexpr size_t kCacheLimit = 4096;
}  // namespace

void Text(Image& img, int x, int y, const FontSpec& font, const std::string& utf8, Color c) {
  if (utf8.empty()) return;
  auto& cache = TextCache();
  // The cache is emptied before the lookup, because the iterator and the ink reference taken below
  // must stay valid while the line is copied.
  if (cache.size() > kCacheLimit) cache.clear();
  const TextKey key{font.name, font.points, font.bold, font.italic, utf8, c};
  auto it = cache.find(key);
  if (it == cache.end()) {
    Rendered r;
    r.width = TextWidth(font, utf8);
    // For a width of 50 and a line height of 16 the ink picture is 66 by 24 pixels.
    const int lh = LineHeight(font);
    // Italic and bold glyphs may reach past the advance width.
    r.ink = Image(r.width + lh, lh + lh / 2, kNoInk);
    text::DrawLine(r.ink, 0, 0, font, utf8, c);
    it = cache.emplace(key, std::move(r)).first;
  }
  const Image& ink = it->second.ink;
  const Bounds a = Allowed(img);
  const int xs = std::max(0, a.x0 - x), xe = std::min(ink.width, a.x1 - x);
  for (int yy = std::max(0, a.y0 - y); yy < ink.height && y + yy < a.y1; ++yy) {
    for (int xx = xs; xx < xe; ++xx) {
      const Color p = ink.At(xx, yy);
      if (p != kNoInk) img.At(x + xx, y + yy) = p;
    }
  }
}

int TextWidth(const FontSpec& font, const std::string& utf8) {
  auto& cache = WidthCache();
  if (cache.size() > kCacheLimit) cache.clear();
  const auto key = std::make_tuple(font.name, font.points, font.bold, font.italic, utf8);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, text::Width(font, utf8)).first;
  return it->second;
}
// This cache has no size limit: its key leaves out the text, so it holds one entry per font
// setting used.
int LineHeight(const FontSpec& font) {
  static std::map<std::tuple<std::string, double, bool, bool>, int> cache;
  const auto key = std::make_tuple(font.name, font.points, font.bold, font.italic);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, text::LineHeight(font)).first;
  return it->second;
}

void CentredText(Image& img, int x, int y, int w, int h, const FontSpec& font, const std::string& utf8, Color c) {
  auto lines = WrapText(utf8, w - 4, [&](const std::string& s) { return TextWidth(font, s); });
  const int lh = LineHeight(font);
  // A block taller than the box starts above it: three lines of 16 in a height of 40 give (40 -
  // 48) / 2 = -4.
  int yy = y + (h - lh * static_cast<int>(lines.size())) / 2;
  for (const auto& l : lines) {
    Text(img, x + (w - TextWidth(font, l)) / 2, yy, font, l, c);
    yy += lh;
  }
}

void Disc(Image& img, int cx, int cy, int r, Color c) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r * r) Fill(img, cx + dx, cy + dy, 1, 1, c);
}

// The apex is at the top and each width lasts two rows: 2, 2, 4, 4 and 6 pixels for size 5.
void Triangle(Image& img, int cx, int top, int size, Color c) {
  for (int row = 0; row < size; ++row) {
    const int half = row / 2 + 1;
    Fill(img, cx - half, top + row, 2 * half, 1, c);
  }
}

void Frame(Image& img, int x, int y, int w, int h, bool sizable, bool controlBox, bool active, const std::string& caption) {
  Fill(img, x, y, w, h, kFace);
  Raised(img, x, y, w, h, false);
  if (sizable) Raised(img, x + 3, y + 3, w - 6, h - 6, true);
  const int b = sizable ? 4 : 3;
  // The caption bar: a gradient from dark to light blue when active.
  const int cw = w - 2 * b, ch = 18;
  for (int i = 0; i < cw; ++i) {
    // Runs from 0 to 255 across the bar; the test avoids a division by zero for a bar one pixel
    // wide. With cw = 101, column 50 gives t = 127 and an active blue of 128 + 80 * 127 / 255 =
    // 167.
    const int t = cw > 1 ? i * 255 / (cw - 1) : 0;
    const Color from = active ? kCaption : kInactive, to = active ? kCaptionEnd : Rgb(192, 192, 192);
    auto mix = [&](int sh) {
      const int a = static_cast<int>((from >> sh) & 255), z = static_cast<int>((to >> sh) & 255);
      return a + (z - a) * t / 255;
    };
    Fill(img, x + b + i, y + b, 1, ch - 1, Rgb(mix(16), mix(8), mix(0)));
  }
  FontSpec f;
  f.bold = true;
  Text(img, x + b + 3, y + b + 2, f, caption, active ? kLight : kFace);
  // Drawn after the caption, so the box covers a text long enough to reach it.
  if (controlBox) {
    // The close box: a raised square with a cross.
    const int bx = x + w - b - 18, by = y + b + 2;
    Fill(img, bx, by, 16, 14, kFace);
    Raised(img, bx, by, 16, 14, false);
    for (int i = 0; i < 7; ++i) {
      Fill(img, bx + 4 + i, by + 3 + i, 2, 1, kDark);
      Fill(img, bx + 10 - i, by + 3 + i, 2, 1, kDark);
    }
  }
}

}  // namespace plat::chrome
