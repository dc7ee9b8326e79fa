// Text output: opened fonts (each font file mapped once), a cache of measured
// and rendered lines, glyph drawing without anti-aliasing, and the surface's
// Print / TextWidth / TextHeight.
#include "platform/text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <limits>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/glyph_lines.h"
#include "platform/line_cache.h"
#include "platform/pixel_rows.h"
#include "platform/raster_detail.h"

namespace plat::text {

namespace {

// An opened face is not safe for concurrent use; every use of one, and of
// the caches below, goes through this lock.
std::mutex& FaceMutex() {
  static std::mutex m;
  return m;
}

// The tables below are made once and never destroyed: fonts opened from
// the file bytes stay usable until the very end of the program.

// Panels and strips print the same few lines every frame; a few megabytes
// hold them all many times over.
constexpr size_t kLineCacheBytes = 4u << 20;

LineCache& Lines() {
  static LineCache* cache = new LineCache(kLineCacheBytes);
  return *cache;
}

// Points at 96 DPI to pixels, halves to even.
int PixelSize(double points) {
  const int px = detail::RoundCoord(points * 96.0 / 72.0);
  return px < 1 ? 1 : px;
}

struct OpenFont {
  glyphs::FacePtr font;      // nullptr when the file could not be opened
  int number = 0;            // the font's number in the line cache
  int height = 0;
};

// The bytes of a font file, mapped once and kept for the life of the
// program (the opened fonts read their glyphs from them, so only the pages
// they touch are ever read from the disk); nullptr if unreadable.
struct FileView {
  const char* data = nullptr;
  size_t size = 0;
};
const FileView* FileBytes(const std::string& file) {
  static auto& files = *new std::map<std::string, FileView>;
  auto it = files.find(file);
  if (it == files.end()) {
    FileView view;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
      void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) view = {static_cast<const char*>(p), static_cast<size_t>(st.st_size)};
    }
    if (fd >= 0) ::close(fd);
    it = files.emplace(file, view).first;
  }
  return it->second.data == nullptr ? nullptr : &it->second;
}

// Opens a font file at a pixel size and style; nullptr on failure.
glyphs::FacePtr Open(const std::string& file, int px, bool bold, bool italic) {
  const FileView* bytes = file.empty() ? nullptr : FileBytes(file);
  if (bytes == nullptr) return nullptr;
  return glyphs::Open(reinterpret_cast<const unsigned char*>(bytes->data), bytes->size, px, bold, italic);
}

// The opened font for a font description. Fonts stay open for the life of
// the program, failures are remembered too. Call with the lock held.
OpenFont* FontFor(const FontSpec& want) {
  // Most calls ask for the font of the call before (a panel prints its
  // lines in one font): that one is kept at hand.
  static auto& lastWanted = *new FontSpec;
  static OpenFont* last = nullptr;
  if (last != nullptr && want == lastWanted) return last;
  const int px = PixelSize(want.points);
  const int style = (want.bold ? 1 : 0) | (want.italic ? 2 : 0);
  // Face name, then size and style: the lookup on every call copies nothing.
  static auto& byFace = *new std::unordered_map<std::string, std::map<std::pair<int, int>, OpenFont*>>;
  auto& sizes = byFace[want.name];
  if (auto it = sizes.find({px, style}); it != sizes.end()) {
    lastWanted = want;
    return last = it->second;
  }

  // Several face names can stand for one file: one font per file, size, style.
  static auto& byFile = *new std::map<std::tuple<std::string, int, int>, OpenFont>;
  const std::string file = ResolveFace(want.name, want.bold, want.italic);
  auto [it, fresh] = byFile.try_emplace({file, px, style});
  OpenFont& f = it->second;
  if (fresh) {
    f.font = Open(file, px, want.bold, want.italic);
    f.number = static_cast<int>(byFile.size()) - 1;
    f.height = f.font != nullptr ? glyphs::Height(*f.font) : px;
  }
  sizes.emplace(std::pair{px, style}, &f);
  lastWanted = want;
  return last = &f;
}

// The rendered line's mask, and the box of its set pixels (no mask is kept
// for a line without any).
void FillMask(LineEntry& e, glyphs::SizedFace& font, const std::string& utf8line) {
  e.drawn = true;
  glyphs::LinePicture pic;
  if (!glyphs::Render(font, utf8line, pic)) return;
  e.maskWidth = pic.width;
  e.maskHeight = pic.height;
  int left = pic.width, right = 0, top = pic.height, bottom = 0;
  for (int row = 0; row < pic.height; ++row) {
    const uint8_t* src = pic.bits.data() + static_cast<size_t>(row) * pic.width;
    int first = 0, last = pic.width;
    while (first < pic.width && src[first] == 0) ++first;
    if (first == pic.width) continue;
    while (src[last - 1] == 0) --last;
    left = std::min(left, first), right = std::max(right, last);
    top = std::min(top, row), bottom = row + 1;
  }
  if (right <= left) return;
  e.inkLeft = left, e.inkRight = right, e.inkTop = top, e.inkBottom = bottom;
  e.mask = std::move(pic.bits);
}

// The line's pixels that lie in the clip's tiles, read from its mask over
// each run of the clip's tiles: the work goes with the clipped area, not
// with the whole line.
void DrawMaskIn(Image& dst, int x, int y, const LineEntry& e, Color c, const DamageGrid& clip, int64_t rowFirst,
                int64_t rowEnd, int64_t colFirst, int64_t colEnd) {
  const int64_t left = x + colFirst, right = x + colEnd, top = y + rowFirst, bottom = y + rowEnd;
  clip.ForEachRun([&](const Rect& r) {
    const int64_t a = std::max<int64_t>(left, r.x), b = std::min<int64_t>(right, static_cast<int64_t>(r.x) + r.w);
    const int64_t y0 = std::max<int64_t>(top, r.y), y1 = std::min<int64_t>(bottom, static_cast<int64_t>(r.y) + r.h);
    if (a < b && y0 < y1)
      MaskedFillRows(dst.pixels.data() + static_cast<size_t>(y0) * dst.width + a, dst.width,
                     e.mask.data() + static_cast<size_t>(y0 - y) * e.maskWidth + (a - x), e.maskWidth, c,
                     static_cast<int>(b - a), static_cast<int>(y1 - y0));
  });
}

void DrawFromMask(Image& dst, int x, int y, const LineEntry& e, Color c, const DamageGrid* clip) {
  // Rows and columns of the ink's box that fall on the picture, in the
  // line's own coordinates (64-bit: x and y can be far off the picture).
  if (e.mask.empty()) return;  // no ink
  const int64_t rowFirst = std::max<int64_t>(e.inkTop, -static_cast<int64_t>(y));
  const int64_t rowEnd = std::min<int64_t>(e.inkBottom, static_cast<int64_t>(dst.height) - y);
  const int64_t colFirst = std::max<int64_t>(e.inkLeft, -static_cast<int64_t>(x));
  const int64_t colEnd = std::min<int64_t>(e.inkRight, static_cast<int64_t>(dst.width) - x);
  if (rowFirst >= rowEnd || colFirst >= colEnd) return;
  if (clip != nullptr) return DrawMaskIn(dst, x, y, e, c, *clip, rowFirst, rowEnd, colFirst, colEnd);
  MaskedFillRows(dst.pixels.data() + static_cast<size_t>(y + rowFirst) * dst.width + x + colFirst, dst.width,
                 e.mask.data() + static_cast<size_t>(rowFirst) * e.maskWidth + colFirst, e.maskWidth, c,
                 static_cast<int>(colEnd - colFirst), static_cast<int>(rowEnd - rowFirst));
}

}  // namespace

int LineHeight(const FontSpec& font) {
  std::lock_guard<std::mutex> lock(FaceMutex());
  const OpenFont* f = FontFor(font);
  return f->height;
}

int Width(const FontSpec& font, const std::string& utf8line) {
  if (utf8line.empty()) return 0;
  std::lock_guard<std::mutex> lock(FaceMutex());
  OpenFont* f = FontFor(font);
  if (f->font == nullptr) return 0;
  LineEntry& e = Lines().Get(f->number, utf8line);
  if (e.width < 0) {
    int w = 0, h = 0;
    e.width = glyphs::Measure(*f->font, utf8line, &w, &h) ? w : 0;
  }
  return e.width;
}

void DrawLine(Image& dst, int x, int y, const FontSpec& font, const std::string& utf8line, Color c,
              const DamageGrid* clip, Rect* ink) {
  if (ink != nullptr) *ink = Rect{x, y, 0, 0};
  if (utf8line.empty()) return;
  std::lock_guard<std::mutex> lock(FaceMutex());
  OpenFont* f = FontFor(font);
  if (f->font == nullptr) return;
  LineEntry& e = Lines().Get(f->number, utf8line);
  if (!e.drawn) {
    FillMask(e, *f->font, utf8line);
    Lines().Update();
  }
  if (ink != nullptr) *ink = Rect{x + e.inkLeft, y + e.inkTop, e.inkRight - e.inkLeft, e.inkBottom - e.inkTop};
  if (clip != nullptr && (clip->Width() != dst.width || clip->Height() != dst.height)) clip = nullptr;
  if (clip != nullptr && !clip->AnyIn(x, y, static_cast<int64_t>(x) + e.maskWidth, static_cast<int64_t>(y) + e.maskHeight))
    return;
  DrawFromMask(dst, x, y, e, c, clip);
}

int WidthUncached(const FontSpec& font, const std::string& utf8line) {
  if (utf8line.empty()) return 0;
  std::lock_guard<std::mutex> lock(FaceMutex());
  OpenFont* f = FontFor(font);
  int w = 0, h = 0;
  if (f->font == nullptr || !glyphs::Measure(*f->font, utf8line, &w, &h)) return 0;
  return w;
}

void DrawLineUncached(Image& dst, int x, int y, const FontSpec& font, const std::string& utf8line, Color c) {
  if (utf8line.empty()) return;
  std::lock_guard<std::mutex> lock(FaceMutex());
  OpenFont* f = FontFor(font);
  glyphs::LinePicture pic;
  if (f->font == nullptr || !glyphs::Render(*f->font, utf8line, pic)) return;
  const int x0 = std::max(0, -x), x1 = std::min(pic.width, dst.width - x);
  const int y0 = std::max(0, -y), y1 = std::min(pic.height, dst.height - y);
  for (int row = y0; row < y1; ++row) {
    const uint8_t* src = pic.bits.data() + static_cast<size_t>(row) * pic.width;
    Color* d = dst.pixels.data() + static_cast<size_t>(y + row) * dst.width + x;
    for (int col = x0; col < x1; ++col) {
      if (src[col] != 0) d[col] = c;
    }
  }
}

size_t SetLineCacheLimit(size_t bytes) {
  std::lock_guard<std::mutex> lock(FaceMutex());
  const size_t old = Lines().Limit();
  Lines().SetLimit(bytes);
  return old;
}

size_t LineCacheBytes() {
  std::lock_guard<std::mutex> lock(FaceMutex());
  return Lines().Bytes();
}

}  // namespace plat::text

namespace plat {

namespace {

// Calls fn(line, index) for each line of the text, split at line feeds (a
// carriage return before a line feed belongs to the break). Returns the count.
template <class Fn>
int ForEachLine(const std::string& text, Fn fn) {
  int index = 0;
  size_t start = 0;
  while (true) {
    const size_t lf = text.find('\n', start);
    size_t end = lf == std::string::npos ? text.size() : lf;
    const size_t next = end;
    if (lf != std::string::npos && end > start && text[end - 1] == '\r') --end;
    fn(text.substr(start, end - start), index++);
    if (lf == std::string::npos) break;
    start = next + 1;
  }
  return index;
}

}  // namespace

void Surface::Print(const std::string& utf8) {
  Image& img = Target();
  const DamageGrid* tiles = ActiveClip();
  const int lineHeight = text::LineHeight(font);
  const int x = detail::RoundCoord(currentX), y = detail::RoundCoord(currentY);
  if (tiles != nullptr) {
    // The lines' boxes, with a line height to spare on every side for
    // glyphs that reach beyond their advance (italic, bold, accents): when
    // no tile of the clip lies there, nothing is drawn and only the print
    // position moves on.
    const int64_t lines = ForEachLine(utf8, [](const std::string&, int) {});
    const int64_t pad = lineHeight + 2;
    const int64_t left = lines > 1 ? std::min(x, 0) : x;
    const int64_t x0 = left - pad, y0 = static_cast<int64_t>(y) - pad;
    const int64_t x1 = static_cast<int64_t>(std::max(x, 0)) + TextWidth(utf8) + pad;
    const int64_t y1 = static_cast<int64_t>(y) + lines * lineHeight + pad;
    if (!tiles->AnyIn(x0, y0, x1, y1)) {
      ++generation_;
      currentX = 0;
      currentY += static_cast<double>(lineHeight) * lines;
      return;
    }
  }
  // What is marked is the box of the glyph pixels drawn.
  constexpr int64_t kFar = std::numeric_limits<int64_t>::max();
  int64_t inkX0 = kFar, inkY0 = kFar, inkX1 = -kFar, inkY1 = -kFar;
  const int lines = ForEachLine(utf8, [&](const std::string& line, int i) {
    const int64_t top = static_cast<int64_t>(y) + static_cast<int64_t>(i) * lineHeight;
    if (top >= img.height || top < -detail::kCoordLimit) return;
    Rect ink;
    text::DrawLine(img, i == 0 ? x : 0, static_cast<int>(top), font, line, foreColor, tiles, &ink);
    if (ink.w <= 0 || ink.h <= 0) return;
    inkX0 = std::min<int64_t>(inkX0, ink.x);
    inkY0 = std::min<int64_t>(inkY0, ink.y);
    inkX1 = std::max<int64_t>(inkX1, static_cast<int64_t>(ink.x) + ink.w);
    inkY1 = std::max<int64_t>(inkY1, static_cast<int64_t>(ink.y) + ink.h);
  });
  if (inkX0 >= inkX1) {
    ++generation_;
  } else if (tiles != nullptr) {
    TouchWithin(*tiles, inkX0, inkY0, inkX1, inkY1);
  } else {
    Touch(inkX0, inkY0, inkX1, inkY1);
  }
  currentX = 0;
  currentY += static_cast<double>(lineHeight) * lines;
}

int Surface::TextWidth(const std::string& utf8) const {
  int widest = 0;
  ForEachLine(utf8, [&](const std::string& line, int) { widest = std::max(widest, text::Width(font, line)); });
  return widest;
}

int Surface::TextHeight(const std::string& utf8) const {
  const int lines = ForEachLine(utf8, [](const std::string&, int) {});
  return text::LineHeight(font) * lines;
}

}  // namespace plat
