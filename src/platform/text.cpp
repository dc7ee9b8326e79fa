// Text output with SDL_ttf (no SDL video): a cache of opened fonts, line
// measuring and glyph drawing without anti-aliasing, and the surface's
// Print / TextWidth / TextHeight.
#include "platform/text.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/raster_detail.h"

namespace plat::text {

namespace {

// SDL_ttf is not safe for concurrent use of one font; every use of the
// library goes through this lock.
std::mutex& TtfMutex() {
  static std::mutex m;
  return m;
}

using FontKey = std::tuple<std::string, int, int>;  // file, pixel size, style

// Points at 96 DPI to pixels, halves to even.
int PixelSize(double points) {
  const int px = detail::RoundCoord(points * 96.0 / 72.0);
  return px < 1 ? 1 : px;
}

// The opened font for a font description; nullptr when no file can be opened.
// Fonts stay open for the life of the program. Call with the lock held.
TTF_Font* FontFor(const FontSpec& want) {
  static bool ready = false;
  static std::map<FontKey, TTF_Font*> fonts;
  if (!ready) {
    if (TTF_Init() != 0) return nullptr;
    ready = true;
  }
  const std::string file = ResolveFace(want.name, want.bold, want.italic);
  const int style = (want.bold ? TTF_STYLE_BOLD : 0) | (want.italic ? TTF_STYLE_ITALIC : 0);
  FontKey key{file, PixelSize(want.points), style};
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), std::get<1>(key));
  if (font != nullptr) TTF_SetFontStyle(font, style);
  fonts.emplace(std::move(key), font);  // a failure is remembered too
  return font;
}

}  // namespace

int LineHeight(const FontSpec& font) {
  std::lock_guard<std::mutex> lock(TtfMutex());
  TTF_Font* f = FontFor(font);
  return f != nullptr ? TTF_FontHeight(f) : PixelSize(font.points);
}

int Width(const FontSpec& font, const std::string& utf8line) {
  if (utf8line.empty()) return 0;
  std::lock_guard<std::mutex> lock(TtfMutex());
  TTF_Font* f = FontFor(font);
  int w = 0, h = 0;
  if (f == nullptr || TTF_SizeUTF8(f, utf8line.c_str(), &w, &h) != 0) return 0;
  return w;
}

void DrawLine(Image& dst, int x, int y, const FontSpec& font, const std::string& utf8line, Color c) {
  if (utf8line.empty()) return;
  std::lock_guard<std::mutex> lock(TtfMutex());
  TTF_Font* f = FontFor(font);
  if (f == nullptr) return;
  // Solid rendering: an 8-bit surface whose index 0 is the background.
  SDL_Surface* s = TTF_RenderUTF8_Solid(f, utf8line.c_str(), SDL_Color{255, 255, 255, 255});
  if (s == nullptr) return;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const int x0 = std::max(0, -x), x1 = std::min(s->w, dst.width - x);
  const int y0 = std::max(0, -y), y1 = std::min(s->h, dst.height - y);
  for (int row = y0; row < y1; ++row) {
    const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(row) * s->pitch;
    Color* d = dst.pixels.data() + static_cast<size_t>(y + row) * dst.width + x;
    for (int col = x0; col < x1; ++col) {
      if (src[col] != 0) d[col] = c;
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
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
  Touch();
  Image& img = Target();
  const int lineHeight = text::LineHeight(font);
  const int x = detail::RoundCoord(currentX), y = detail::RoundCoord(currentY);
  const int lines = ForEachLine(utf8, [&](const std::string& line, int i) {
    const int64_t top = static_cast<int64_t>(y) + static_cast<int64_t>(i) * lineHeight;
    if (top >= img.height || top < -detail::kCoordLimit) return;
    text::DrawLine(img, i == 0 ? x : 0, static_cast<int>(top), font, line, foreColor);
  });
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
