// A line is shaped by HarfBuzz (left to right, kerning and the font's other
// default features) and its glyphs are rendered by FreeType in two levels
// with the font's hinting. Its picture is the box of every glyph's box at
// its place, grown to hold the line's advance and the font's height, and
// moved right or down when a glyph reaches left of or above the origin.
// Bold smears each glyph's pixels to the right by a tenth of the em; italic
// shears the outline by 12 degrees.
#include "platform/glyph_lines.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <unordered_map>

namespace plat::text::glyphs {

namespace {

// 26.6 fixed point to whole pixels, down and up.
int Floor26(long v) { return static_cast<int>((v & -64) / 64); }
int Ceil26(long v) { return Floor26(v + 63); }

// The italic shear, tan(12 degrees) in 16.16.
constexpr FT_Fixed kItalicShear = 0x0366A;

// Hinted for the normal target; the shaper measures with the same flags, so
// its advances match the rendered glyphs.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
  }();
  return library;
}

struct Glyph {
  bool failed = false;  // FreeType cannot load it
  // The box the glyph takes in a line's layout, from its origin (y up).
  int boxLeft = 0, boxTop = 0, boxWidth = 0, boxRows = 0;
  // The rendered picture and its place from the origin.
  bool rendered = false;
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> bits;  // width x rows, 0 or 1
};

// A glyph at its place in a line, in 26.6 with y down from the line's top.
struct Placed {
  FT_UInt index;
  long x, y;
};

}  // namespace

class SizedFace {
 public:
  ~SizedFace() {
    if (buffer != nullptr) hb_buffer_destroy(buffer);
    if (hb != nullptr) hb_font_destroy(hb);
    if (face != nullptr) FT_Done_Face(face);
  }

  FT_Face face = nullptr;
  hb_font_t* hb = nullptr;
  hb_buffer_t* buffer = nullptr;  // reused by every line
  bool bold = false, italic = false;
  int ascent = 0, height = 0;
  int overhang = 0;  // the bold smear in pixels
  std::unordered_map<FT_UInt, Glyph> glyphs;
  std::vector<Placed> placed;  // the last line laid out
};

void SizedFaceDeleter::operator()(SizedFace* face) const { delete face; }

namespace {

// Prefers a full Unicode map, then the BMP, symbol and other Unicode maps.
void ChooseCharmap(FT_Face face) {
  for (int i = 0; i < face->num_charmaps; ++i) {
    const FT_CharMap m = face->charmaps[i];
    if (m->platform_id == 3 && m->encoding_id == 10) {
      FT_Set_Charmap(face, m);
      return;
    }
  }
  for (int i = 0; i < face->num_charmaps; ++i) {
    const FT_CharMap m = face->charmaps[i];
    if ((m->platform_id == 3 && (m->encoding_id == 1 || m->encoding_id == 0)) ||
        (m->platform_id == 2 && m->encoding_id == 1) || m->platform_id == 0) {
      FT_Set_Charmap(face, m);
      return;
    }
  }
}

// The glyph with its layout box, loaded the first time; nullptr if it
// cannot be loaded.
Glyph* WithBox(SizedFace& f, FT_UInt index) {
  auto [it, fresh] = f.glyphs.try_emplace(index);
  Glyph& g = it->second;
  if (!fresh) return g.failed ? nullptr : &g;
  if (FT_Load_Glyph(f.face, index, kLoadFlags) != 0) {
    g.failed = true;
    return nullptr;
  }
  const FT_GlyphSlot slot = f.face->glyph;
  g.boxLeft = slot->bitmap_left;
  g.boxTop = slot->bitmap_top;
  g.boxRows = static_cast<int>(slot->bitmap.rows);
  g.boxWidth = static_cast<int>(slot->bitmap.width);
  if (g.boxLeft == 0 && g.boxTop == 0 && g.boxRows == 0 && g.boxWidth == 0) {
    // No preset box: from the outline's metrics.
    const FT_Glyph_Metrics& m = slot->metrics;
    const int minx = Floor26(m.horiBearingX), maxx = Ceil26(m.horiBearingX + m.width);
    const int maxy = Floor26(m.horiBearingY), miny = maxy - Ceil26(m.height);
    g.boxLeft = minx;
    g.boxTop = maxy;
    g.boxRows = maxy - miny;
    g.boxWidth = maxx - minx;
  }
  if (f.bold) g.boxWidth += f.overhang;
  if (f.italic && slot->format == FT_GLYPH_FORMAT_OUTLINE)
    g.boxWidth += static_cast<int>((kItalicShear * f.height) >> 16);
  return &g;
}

// Whether a pixel of a FreeType bitmap's row is set (at least half ink).
bool PixelSet(const FT_Bitmap& b, const unsigned char* row, unsigned col) {
  switch (b.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return (row[col / 8] >> (7 - col % 8) & 1) != 0;
    case FT_PIXEL_MODE_GRAY2: return (row[col / 4] >> (6 - 2 * (col % 4)) & 2) != 0;
    case FT_PIXEL_MODE_GRAY4: return (row[col / 2] >> (4 - 4 * (col % 2)) & 8) != 0;
    default: return row[col] >= 0x80;
  }
}

// Renders a glyph's picture the first time; false if it cannot be.
bool Rendered(SizedFace& f, FT_UInt index, Glyph& g) {
  if (g.rendered) return true;
  if (FT_Load_Glyph(f.face, index, kLoadFlags) != 0) return false;
  const FT_GlyphSlot slot = f.face->glyph;
  if (f.italic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Matrix shear{1 << 16, kItalicShear, 0, 1 << 16};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  FT_Glyph copy = nullptr;  // a bitmap glyph is rendered from a copy
  const FT_Bitmap* src = nullptr;
  if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
    if (FT_Get_Glyph(slot, &copy) != 0) return false;
    if (FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_MONO, nullptr, 1) != 0) {
      FT_Done_Glyph(copy);
      return false;
    }
    const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(copy);
    src = &bitmap->bitmap;
    g.left = bitmap->left;
    g.top = bitmap->top;
  } else {
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
    src = &slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
  }
  const int srcWidth = static_cast<int>(src->width);
  g.width = srcWidth;
  g.rows = srcWidth == 0 ? 0 : static_cast<int>(src->rows);
  if (f.bold) g.width += f.overhang;
  g.bits.assign(static_cast<size_t>(g.width) * g.rows, 0);
  for (int r = 0; r < g.rows; ++r) {
    const unsigned char* row = src->buffer + static_cast<long>(r) * src->pitch;
    uint8_t* out = g.bits.data() + static_cast<size_t>(r) * g.width;
    for (int c = 0; c < srcWidth; ++c) out[c] = PixelSet(*src, row, static_cast<unsigned>(c)) ? 1 : 0;
    // Bold: every set pixel reaches overhang pixels further right.
    for (int pass = 0; pass < (f.bold ? f.overhang : 0); ++pass)
      for (int c = g.width - 1; c > 0; --c) out[c] |= out[c - 1];
  }
  if (copy != nullptr) FT_Done_Glyph(copy);
  g.rendered = true;
  return true;
}

// Lays a line out into f.placed; the picture's size and the origin's place
// in it. False if a glyph cannot be loaded.
bool Layout(SizedFace& f, const std::string& text, int* width, int* height, int* xstart, int* ystart) {
  f.placed.clear();
  hb_buffer_clear_contents(f.buffer);
  hb_buffer_set_direction(f.buffer, HB_DIRECTION_LTR);
  hb_buffer_set_script(f.buffer, HB_SCRIPT_UNKNOWN);
  hb_buffer_add_utf8(f.buffer, text.c_str(), -1, 0, -1);
  hb_shape(f.hb, f.buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(f.buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(f.buffer, &count);
  long x = 0, y = 0;
  int minx = 0, maxx = 0, miny = 0, maxy = f.height;
  for (unsigned i = 0; i < count; ++i) {
    const Glyph* g = WithBox(f, info[i].codepoint);
    if (g == nullptr) return false;
    const long px = x + pos[i].x_offset, py = y + static_cast<long>(f.ascent) * 64 - pos[i].y_offset;
    x += pos[i].x_advance;
    y += pos[i].y_advance;
    f.placed.push_back(Placed{info[i].codepoint, px, py});
    const int bx = Floor26(px) + g->boxLeft, by = Floor26(py) - g->boxTop;
    minx = std::min(minx, bx);
    maxx = std::max(maxx, bx + g->boxWidth);
    miny = std::min(miny, by);
    maxy = std::max(maxy, by + g->boxRows);
  }
  maxx = std::max(maxx, Floor26(x));  // a line of spaces keeps its advance
  *xstart = minx < 0 ? -minx : 0;
  *ystart = miny < 0 ? -miny : 0;
  *width = maxx - minx;
  *height = maxy - miny;
  return true;
}

}  // namespace

FacePtr Open(const unsigned char* bytes, size_t size, int px, bool bold, bool italic) {
  const FT_Library library = Library();
  if (library == nullptr) return nullptr;
  FacePtr f(new SizedFace);
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(size), 0, &face) != 0) return nullptr;
  f->face = face;
  ChooseCharmap(face);
  f->hb = hb_ft_font_create(face, nullptr);
  hb_ft_font_set_load_flags(f->hb, kLoadFlags);
  if (FT_IS_SCALABLE(face)) {
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(px) * 64, 0, 0) != 0) return nullptr;
    const FT_Fixed scale = face->size->metrics.y_scale;
    f->ascent = Ceil26(FT_MulFix(face->ascender, scale));
    f->height = Ceil26(FT_MulFix(face->ascender - face->descender, scale));
  } else {
    // A bitmap-only face: px picks one of its sizes.
    if (face->num_fixed_sizes <= 0) return nullptr;
    if (FT_Select_Size(face, std::clamp(px, 0, face->num_fixed_sizes - 1)) != 0) return nullptr;
    f->ascent = Ceil26(face->size->metrics.ascender);
    f->height = Ceil26(face->size->metrics.height);
  }
  hb_ft_font_changed(f->hb);
  f->bold = bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
  f->italic = italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
  f->overhang = face->size->metrics.y_ppem / 10;
  f->buffer = hb_buffer_create();
  if (!hb_buffer_allocation_successful(f->buffer)) return nullptr;
  return f;
}

int Height(const SizedFace& face) { return face.height; }

bool Measure(SizedFace& face, const std::string& utf8line, int* width, int* height) {
  int xstart = 0, ystart = 0;
  return Layout(face, utf8line, width, height, &xstart, &ystart);
}

bool Render(SizedFace& f, const std::string& utf8line, LinePicture& out) {
  out = LinePicture{};
  int w = 0, h = 0, xstart = 0, ystart = 0;
  if (!Layout(f, utf8line, &w, &h, &xstart, &ystart) || w == 0) return false;
  LinePicture pic;
  pic.width = w;
  pic.height = h;
  pic.bits.assign(static_cast<size_t>(w) * h, 0);
  for (const Placed& p : f.placed) {
    Glyph& g = f.glyphs[p.index];
    if (!Rendered(f, p.index, g)) return false;
    const int gx = xstart + Floor26(p.x) + g.left, gy = ystart + Floor26(p.y) - g.top;
    const int c0 = std::max(0, -gx), c1 = std::min(g.width, w - gx);
    const int r0 = std::max(0, -gy), r1 = std::min(g.rows, h - gy);
    for (int r = r0; r < r1; ++r) {
      const uint8_t* from = g.bits.data() + static_cast<size_t>(r) * g.width;
      uint8_t* to = pic.bits.data() + static_cast<size_t>(gy + r) * w + gx;
      for (int c = c0; c < c1; ++c) to[c] |= from[c];
    }
  }
  out = std::move(pic);
  return true;
}

}  // namespace plat::text::glyphs
