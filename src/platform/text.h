// Fonts: the face names the windows use, resolved to installed fonts through
// fontconfig, shaped with HarfBuzz and rendered with FreeType. Sizes are
// points at 96 DPI. Glyphs are drawn without anti-aliasing. Measured and
// drawn lines are kept in a bounded cache, so printing the same texts again
// is cheap.
#pragma once

#include <cstddef>
#include <string>

#include "platform/image.h"
#include "platform/surface.h"

namespace plat::text {

// The installed font file that stands in for a face name ("" if none found).
std::string ResolveFace(const std::string& faceName, bool bold, bool italic);
// Starts the look-up of the face names' files on a thread of its own, so a
// program that calls this first finds them when it first prints.
void ResolveFacesAhead();

// Line height in pixels of a font (the text height of "あ").
int LineHeight(const FontSpec& font);
int Width(const FontSpec& font, const std::string& utf8line);  // one line, no line feeds
// Draws one line with its cell's top-left at (x, y), glyph pixels only, in c
// (with clip, a grid of dst's size: only the pixels inside its tiles).
// ink, when given, gets the box of the line's glyph pixels at that place
// (clip or not, on the picture or not; empty when it has none).
void DrawLine(Image& dst, int x, int y, const FontSpec& font, const std::string& utf8line, Color c,
              const DamageGrid* clip = nullptr, Rect* ink = nullptr);

// The same, rendered afresh each call past the line cache (the reference the
// cached lines are checked against).
int WidthUncached(const FontSpec& font, const std::string& utf8line);
void DrawLineUncached(Image& dst, int x, int y, const FontSpec& font, const std::string& utf8line, Color c);

// The line cache's size in bytes, and its bound (set anew, the old one
// returned; lines are dropped least recently used first to fit it).
size_t LineCacheBytes();
size_t SetLineCacheLimit(size_t bytes);

}  // namespace plat::text
