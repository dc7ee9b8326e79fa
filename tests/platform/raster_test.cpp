/*
 * Checks how a Surface copies pixels: BitBlt one to one and StretchBlt with scaling, each
 * combining source and destination by a Rop. The tests copy between small images and surfaces,
 * then read the result back pixel by pixel or as rows of letters through ToRows. Expected values
 * are literals or are computed in the test itself. Two parameterised suites cover the Rop values
 * and the clipping cases; the other tests cover sprites, overlap, surface layers, scaling and
 * mirroring.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <iterator>
#include <map>

#include "platform/pixel_helpers.h"
#include "platform/surface.h"

using plat::Color;
using plat::Image;
using plat::Rop;
using plat::Surface;
using plat_test::FromRows;
using plat_test::ToRows;

namespace {

constexpr Color kD = 0x12F0A5;  // destination
constexpr Color kS = 0x3C0FF0;  // source

struct RopCase {
  Rop rop;
  Color expected;
};

class RopTable : public ::testing::TestWithParam<RopCase> {};

TEST_P(RopTable, WorksPerChannelBitwiseInsideTheRectangleOnly) {
  Surface dst(4, 4, kD);
  Image src(2, 2, kS);
  // The 2x2 copy at 1,1 covers columns and rows 1 to 2 of the 4x4 surface, leaving a ring one
  // pixel wide that must keep kD.
  dst.BitBlt(1, 1, 2, 2, src, 0, 0, GetParam().rop);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(dst.Pixel(x, y), inside ? GetParam().expected : kD) << x << "," << y;
    }
  }
}

// Worked from kS and kD: SrcPaint is OR, so the top byte gives 0x3C | 0x12 = 0x3E; SrcAnd gives
// 0x3C & 0x12 = 0x10.
INSTANTIATE_TEST_SUITE_P(Rops, RopTable,
                         ::testing::Values(RopCase{Rop::SrcCopy, 0x3C0FF0}, RopCase{Rop::SrcPaint, 0x3EFFF5},
                                           RopCase{Rop::SrcAnd, 0x1000A0}));

TEST(BitBlt, MaskedSpriteChangesOnlyTheShape) {
  const std::map<char, Color> pal = {{'.', 0x000000}, {'W', 0xFFFFFF}, {'r', 0xC02010}, {'b', 0x1030A0}, {'g', 0x208040}};
  // Mask: white shape on black. Picture: the shape in colour on white.
  const Image mask = FromRows({"....", ".WW.", ".W..", "...."}, pal);
  const Image pict = FromRows({"WWWW", "WrrW", "WrWW", "WWWW"}, pal);
  Surface field(6, 6, 0);
  field.SetPicture(FromRows({"bgbgbg", "gbgbgb", "bgbgbg", "gbgbgb", "bgbgbg", "gbgbgb"}, pal));
  // The order matters. OR with the mask turns the shape white and leaves the rest alone, as black
  // adds no bits; AND with the picture then colours the white and keeps the background wherever
  // the picture is white. Mask row 1, .WW., lands on field row 2 at columns 2 and 3, so bgbgbg
  // becomes bgrrbg.
  field.BitBlt(1, 1, 4, 4, mask, 0, 0, Rop::SrcPaint);
  field.BitBlt(1, 1, 4, 4, pict, 0, 0, Rop::SrcAnd);
  const std::map<Color, char> back = {{0x1030A0, 'b'}, {0x208040, 'g'}, {0xC02010, 'r'}};
  EXPECT_EQ(ToRows(field, back), (std::vector<std::string>{"bgbgbg", "gbgbgb", "bgrrbg", "gbrbgb", "bgbgbg", "gbgbgb"}));
}

struct ClipCase {
  const char* name;
  int x, y, w, h, sx, sy;
  // Indexed as expected[y][x], so a case needs four rows of four letters.
  std::vector<std::string> expected;  // 'S' = copied source pixel value, '.' = untouched
};
// Named by its case in test listings (not by its bytes).
inline void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class BlitClipping : public ::testing::TestWithParam<ClipCase> {};

// The source is 4x4 with pixel value 0x100*y + x + 1; the destination 4x4 is
// filled with 0. A copied pixel must hold the source pixel it came from.
TEST_P(BlitClipping, CopiesOnlyWhereBothExist) {
  const ClipCase& c = GetParam();
  Image src(4, 4);
  // The + 1 keeps source pixel 0,0 from being 0, the value of an untouched destination pixel.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.At(x, y) = 0x100 * y + x + 1;
  Surface dst(4, 4, 0);
  dst.BitBlt(c.x, c.y, c.w, c.h, src, c.sx, c.sy, Rop::SrcCopy);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const Color got = dst.Pixel(x, y);
      if (c.expected[y][x] == '.') {
        EXPECT_EQ(got, 0u) << c.name << " " << x << "," << y;
      } else {
        // Inverts the copy: the offset from the destination corner equals the offset from the
        // source corner, however much was clipped. In the case off the top left, pixel 0,0 gives
        // sx = 0 + 3 + 0 = 3 and sy = 0 + 1 + 0 = 1, so it must hold 0x104.
        const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
        EXPECT_EQ(got, static_cast<Color>(0x100 * sy + sx + 1)) << c.name << " " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlitClipping,
    ::testing::Values(
        // Facing 0 in a sheet: the source starts at column -2.
        ClipCase{"negative source column", 0, 0, 4, 4, -2, 0, {"..SS", "..SS", "..SS", "..SS"}},
        ClipCase{"negative source row", 0, 0, 4, 4, 0, -3, {"....", "....", "....", "SSSS"}},
        ClipCase{"source past its right edge", 0, 0, 4, 2, 2, 0, {"SS..", "SS..", "....", "...."}},
        ClipCase{"destination off the top left", -3, -1, 4, 4, 0, 0, {"S...", "S...", "S...", "...."}},
        ClipCase{"destination past the bottom right", 2, 3, 10, 10, 0, 0, {"....", "....", "....", "..SS"}},
        ClipCase{"huge rectangle", -1000000, -1000000, 2000000, 2000000, -1000000, -1000000, {"SSSS", "SSSS", "SSSS", "SSSS"}},
        ClipCase{"entirely outside", 10, 10, 4, 4, 0, 0, {"....", "....", "....", "...."}},
        ClipCase{"empty rectangle", 0, 0, 0, 4, 0, 0, {"....", "....", "....", "...."}},
        ClipCase{"negative width", 0, 0, -4, 4, 0, 0, {"....", "....", "....", "...."}}),
    [](const auto& info) {
      // GoogleTest wants unique names of letters, digits and underscores, so two case names must
      // not differ in punctuation alone. The cast is needed because isalnum is undefined for a
      // negative char.
      std::string n = info.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Moves inside one surface read the source as it was before the move.
TEST(BitBlt, OverlappingMoveWithinOneSurface) {
  struct Move { int dx, dy; Rop rop; };
  for (const Move m : {Move{1, 0, Rop::SrcCopy}, Move{-1, 0, Rop::SrcCopy}, Move{0, 1, Rop::SrcCopy},
                       Move{0, -1, Rop::SrcCopy}, Move{1, 1, Rop::SrcPaint}, Move{1, 0, Rop::SrcPaint},
                       Move{-1, 0, Rop::SrcAnd}, Move{0, 2, Rop::SrcAnd}}) {
    Surface s(8, 8, 0);
    s.SetAutoRedraw(true);
    Image before(8, 8);
    // The factor is odd, so cutting the products to 24 bits keeps all 64 pixels distinct, and a
    // plain copy from the wrong place shows.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) before.At(x, y) = static_cast<Color>((x * 37 + y * 11) * 0x010307 & 0xFFFFFF);
    s.BitBlt(0, 0, 8, 8, before, 0, 0, Rop::SrcCopy);
    // Source and destination blocks overlap in each of these moves and stay inside the surface.
    // Copied left to right without a buffer, the move by 1,0 would smear column 2 across the row.
    s.BitBlt(2 + m.dx, 2 + m.dy, 4, 4, s, 2, 2, m.rop);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        Color want = before.At(x, y);
        const int sx = x - m.dx, sy = y - m.dy;
        if (sx >= 2 && sx < 6 && sy >= 2 && sy < 6) {
          const Color src = before.At(sx, sy);
          want = m.rop == Rop::SrcCopy ? src : (m.rop == Rop::SrcPaint ? (want | src) : (want & src));
        }
        ASSERT_EQ(s.Pixel(x, y), want) << "move " << m.dx << "," << m.dy << " at " << x << "," << y;
      }
    }
  }
}

TEST(BitBlt, ReadsTheSourceTargetAndWritesTheDestinationTarget) {
  Surface hidden(2, 2, 0x0000FF);
  hidden.SetAutoRedraw(true);
  hidden.FilledBox(0, 0, 0, 0, 0x00FF00);
  Surface shown(2, 2, 0);  // no backing: the copy goes to the screen image
  shown.BitBlt(0, 0, 2, 2, hidden, 0, 0, Rop::SrcCopy);
  EXPECT_EQ(shown.Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(shown.Pixel(1, 1), 0x0000FFu);
  shown.Refresh();  // the persistent layer never saw the copy
  EXPECT_EQ(shown.Pixel(0, 0), 0u);
  // A visible surface without backing can be read back by another copy.
  shown.FilledBox(1, 1, 1, 1, 0xABCDEF);
  Surface copy(2, 2, 0);
  copy.BitBlt(0, 0, 2, 2, shown, 0, 0, Rop::SrcCopy);
  EXPECT_EQ(copy.Pixel(1, 1), 0xABCDEFu);
}

TEST(StretchBlt, NearestNeighbourScaling) {
  const std::map<char, Color> pal = {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 4}, {'.', 0}};
  const std::map<Color, char> back = {{1, 'a'}, {2, 'b'}, {3, 'c'}, {4, 'd'}, {0, '.'}};
  Surface src(4, 4, 0);
  src.SetPicture(FromRows({"abcd", "bcda", "cdab", "dabc"}, pal));
  struct Case { int x, y, w, h, sx, sy, sw, sh; std::vector<std::string> want; };
  const Case cases[] = {
      {0, 0, 4, 4, 0, 0, 2, 2, {"aabb", "aabb", "bbcc", "bbcc"}},  // doubled
      {0, 0, 2, 2, 0, 0, 4, 4, {"ca..", "ac..", "....", "...."}},  // halved: columns and rows 1 and 3
      {0, 0, 4, 1, 0, 0, 4, 1, {"abcd", "....", "....", "...."}},  // one to one
      {-2, 0, 4, 1, 0, 0, 4, 1, {"cd..", "....", "....", "...."}},  // destination clipped, source kept aligned
      {0, 0, 4, 1, -2, 0, 4, 1, {"..ab", "....", "....", "...."}},  // no source: destination unchanged
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Surface dst(4, 4, 0);
    // The expected rows fit sampling at pixel centres: halving reads source columns floor(0.5 * 2)
    // = 1 and floor(1.5 * 2) = 3, doubling reads 0, 0, 1, 1. Clipping must not restart the count,
    // so with x = -2 the first visible pixel reads column 2, the letter c.
    dst.StretchBlt(c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh, Rop::SrcCopy);
    EXPECT_EQ(ToRows(dst, back), c.want) << "case " << i;
  }
  Surface dst(4, 1, 0);
  // At x = 0 the mirrored copy covers columns -4 to -1, all off the surface; at x = 4 it covers 0
  // to 3.
  dst.StretchBlt(0, 0, -4, 1, src, 0, 0, 4, 1, Rop::SrcCopy);  // negative width mirrors into x-4..x
  EXPECT_EQ(ToRows(dst, back), (std::vector<std::string>{"...."}));
  dst.StretchBlt(4, 0, -4, 1, src, 0, 0, 4, 1, Rop::SrcCopy);
  EXPECT_EQ(ToRows(dst, back), (std::vector<std::string>{"dcba"}));
}

TEST(StretchBlt, OrThenAndMasksLikeBitBlt) {
  Image mask(1, 1, 0xFFFFFF), pict(1, 1, 0x112233);
  Surface m(1, 1, 0), p(1, 1, 0);
  m.SetPicture(mask);
  p.SetPicture(pict);
  Surface dst(6, 6, 0x445566);
  // The single source pixel spreads over columns and rows 1 to 3; 4,4 and 0,2 lie just outside.
  dst.StretchBlt(1, 1, 3, 3, m, 0, 0, 1, 1, Rop::SrcPaint);
  EXPECT_EQ(dst.Pixel(2, 2), 0xFFFFFFu);
  dst.StretchBlt(1, 1, 3, 3, p, 0, 0, 1, 1, Rop::SrcAnd);
  EXPECT_EQ(dst.Pixel(1, 1), 0x112233u);
  EXPECT_EQ(dst.Pixel(3, 3), 0x112233u);
  EXPECT_EQ(dst.Pixel(4, 4), 0x445566u);
  EXPECT_EQ(dst.Pixel(0, 2), 0x445566u);
}

}  // namespace
