// Lines of text laid out and rasterised with FreeType and HarfBuzz: a font
// file's bytes opened at a pixel size and style, a line measured, a line
// rendered as a two-level picture. The text module keeps the opened faces
// and the rendered lines; nothing outside the platform sees this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::text::glyphs {

// One font file at one pixel size and style, with its glyphs as they are
// rendered. Not safe for use from two threads at once.
class SizedFace;
// Closes a face.
struct SizedFaceDeleter {
  void operator()(SizedFace* face) const;
};
using FacePtr = std::unique_ptr<SizedFace, SizedFaceDeleter>;

// Opens a face from bytes that stay valid for the face's life, at px pixels
// to the em; bold and italic are drawn synthetically unless the face is so
// already. nullptr when the bytes are no font or FreeType cannot start.
FacePtr Open(const unsigned char* bytes, size_t size, int px, bool bold, bool italic);

// The face's line height in pixels.
int Height(const SizedFace& face);

// The size of a line's picture; false when a glyph cannot be loaded.
bool Measure(SizedFace& face, const std::string& utf8line, int* width, int* height);

// A line's picture: width x height bytes, 1 where a glyph pixel is set.
struct LinePicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;
};
// Renders a line; false (and nothing in out) when it has no width or a glyph
// cannot be rendered.
bool Render(SizedFace& face, const std::string& utf8line, LinePicture& out);

}  // namespace plat::text::glyphs
