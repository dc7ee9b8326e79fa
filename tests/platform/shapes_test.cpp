/*
 * Checks what the drawing calls of Surface leave behind: lines, boxes, circles and polygons with
 * their fill styles, pen widths and mixing modes. The tests set attributes such as drawWidth as
 * fields, draw, and compare letter rows, the extent of changed pixels or single pixels. Attributes
 * stay in force for later calls on the same surface, so the steps within a test build on one
 * another. Several cases use coordinates far outside the surface, which must be clipped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/pixel_helpers.h"
#include "platform/surface.h"

using plat::Color;
using plat::FillStyle;
using plat::MixMode;
using plat::PolyPointXY;
using plat::Surface;
using plat_test::ChangedExtent;
using plat_test::ToRows;

namespace {

constexpr Color kD = 0x12F0A5;

// The mode picks the formula: 0 replaces, 1 is p OR d, 2 is p AND d, 3 is (NOT p) OR d. For p =
// 0x3C0FF0, mode 3 inverts p to 0xC3F00F and ORs in 0x12F0A5, giving 0xD3F0AF. A pair missing from
// the table makes at() throw.
Color Expected(MixMode m, Color p) {
  // Worked by hand for d = 0x12F0A5.
  static const std::map<std::pair<int, Color>, Color> table = {
      {{0, 0x3C0FF0}, 0x3C0FF0}, {{1, 0x3C0FF0}, 0x3EFFF5}, {{2, 0x3C0FF0}, 0x1000A0}, {{3, 0x3C0FF0}, 0xD3F0AF},
      {{0, 0x808080}, 0x808080}, {{1, 0x808080}, 0x92F0A5}, {{2, 0x808080}, 0x008080}, {{3, 0x808080}, 0x7FFFFF},
  };
  return table.at({static_cast<int>(m), p});
}

// Every primitive in every mode: each pixel ends up either untouched, the
// fill mixed once, or the outline mixed once (never both, never twice).
struct Primitive {
  const char* name;
  std::function<void(Surface&, Color outline)> draw;
  // When false, a single pixel in the mixed fill colour fails the test.
  bool hasFill;
};

TEST(MixModes, EveryPrimitiveMixesEachPixelOnce) {
  const Color outline = 0x3C0FF0, fill = 0x808080;
  const Primitive prims[] = {
      {"thin line", [](Surface& s, Color c) { s.Line(1, 1, 14, 9, c); }, false},
      {"wide line", [](Surface& s, Color c) { s.drawWidth = 5; s.Line(3, 3, 12, 10, c); }, false},
      {"filled box", [](Surface& s, Color c) { s.FilledBox(2, 2, 9, 9, c); }, false},
      {"solid box", [](Surface& s, Color c) { s.fillStyle = FillStyle::Solid; s.Box(2, 2, 12, 12, c); }, true},
      {"wide solid box", [](Surface& s, Color c) { s.fillStyle = FillStyle::Solid; s.drawWidth = 3; s.Box(2, 2, 12, 12, c); }, true},
      {"hatch box", [](Surface& s, Color c) { s.fillStyle = FillStyle::DiagonalCross; s.Box(1, 1, 14, 14, c); }, true},
      {"disc", [](Surface& s, Color c) { s.fillStyle = FillStyle::Solid; s.Circle(8, 8, 5, c); }, true},
      {"thick ring with fill", [](Surface& s, Color c) { s.fillStyle = FillStyle::Solid; s.drawWidth = 4; s.Circle(8, 8, 6, c, 0.7); }, true},
      {"polygon", [](Surface& s, Color c) { s.fillStyle = FillStyle::Solid; s.foreColor = c;
          // Polygon takes no colour argument, so the outline colour goes in through foreColor.
          const PolyPointXY pts[] = {{1, 1}, {14, 3}, {8, 14}}; s.Polygon(pts, 3); }, true},
  };
  for (MixMode mode : {MixMode::Copy, MixMode::Merge, MixMode::Mask, MixMode::MergeNot}) {
    for (const Primitive& p : prims) {
      Surface s(16, 16, kD);
      s.drawMode = mode;
      s.fillColor = fill;
      p.draw(s, outline);
      int outlined = 0, filled = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const Color got = s.Pixel(x, y);
          // In each mode the two mixed values and kD all differ. An outline mixed over an already
          // mixed fill can give a fourth value: under Merge 0x92F0A5 | 0x3C0FF0 = 0xBEFFF5, which
          // fails in the last branch.
          if (got == Expected(mode, outline)) ++outlined;
          else if (got == Expected(mode, fill)) ++filled;
          else EXPECT_EQ(got, kD) << p.name << " mode " << static_cast<int>(mode) << " at " << x << "," << y;
        }
      }
      EXPECT_GT(outlined, 0) << p.name << " mode " << static_cast<int>(mode);
      if (p.hasFill) EXPECT_GT(filled, 0) << p.name << " mode " << static_cast<int>(mode);
      else EXPECT_EQ(filled, 0) << p.name;
    }
  }
}

const std::map<Color, char> kLetters = {{0xFFFFFF, '.'}, {0x000000, '#'}, {0xFF0000, 'r'}};

TEST(FilledBox, BothCornersIncludedInAnyOrderAndFillStyleIgnored) {
  const std::vector<std::string> want = {"......", ".###..", ".###..", "......"};
  struct C { double x1, y1, x2, y2; FillStyle fs; };
  for (const C c : {C{1, 1, 3, 2, FillStyle::Transparent}, C{3, 2, 1, 1, FillStyle::Solid},
                    C{3, 1, 1, 2, FillStyle::DiagonalCross}, C{0.5, 1.5, 2.5, 1.5, FillStyle::Transparent}}) {
    // Halves go to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
    Surface s(6, 4);
    s.fillStyle = c.fs;
    // Red would show up if the fill attributes were used; the box must come out in the colour
    // passed to FilledBox.
    s.fillColor = 0xFF0000;
    s.FilledBox(c.x1, c.y1, c.x2, c.y2, 0);
    if (c.x1 == 0.5) {
      EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"......", "......", "###...", "......"}));
    } else {
      EXPECT_EQ(ToRows(s, kLetters), want) << c.x1 << "," << c.y1;
    }
  }
}

TEST(FilledBox, OversizeAndFarOffBoxesClip) {
  Surface s(4, 4);
  // 1e12 does not fit a 32-bit int, so the corners have to be clipped before they are narrowed to
  // pixel indices.
  s.FilledBox(-1e12, -5, 1e12, 479, 0);
  EXPECT_EQ(ChangedExtent(s, 0xFFFFFF).count, 16);
  Surface t(4, 4);
  // Near misses: one box ends at column -1, the other starts at column 4.
  t.FilledBox(-50, -50, -1, 10, 0);
  t.FilledBox(4, 0, 400, 3, 0);
  EXPECT_EQ(ChangedExtent(t, 0xFFFFFF).count, 0);
}

TEST(Box, OutlineAndInsideByFillStyle) {
  Surface s(6, 5);
  s.Box(4, 3, 1, 0, 0);  // reversed corners, transparent inside
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{".####.", ".#..#.", ".#..#.", ".####.", "......"}));
  s.fillStyle = FillStyle::Solid;
  s.fillColor = 0xFF0000;
  s.Box(1, 0, 4, 3, 0);
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{".####.", ".#rr#.", ".#rr#.", ".####.", "......"}));
  Surface w(10, 10);
  w.drawWidth = 3;  // the pen straddles the edge
  // A pen of 3 reaches one pixel to each side, so the edges at 2 and 7 cover 1 to 3 and 6 to 8 and
  // leave only 4 and 5 open.
  w.Box(2, 2, 7, 7, 0);
  EXPECT_EQ(ToRows(w, kLetters), (std::vector<std::string>{"..........", ".########.", ".########.", ".########.", ".###..###.",
                                                             ".###..###.", ".########.", ".########.", ".########.", ".........."}));
  // The pens on 3 and 5 cover 2 to 4 and 4 to 6 and so meet: red takes 2 to 6, while rows 1 and 7
  // keep the earlier black.
  w.Box(3, 3, 5, 5, 0xFF0000);  // too small for an inside: all pen
  const auto rows = ToRows(w, kLetters);
  EXPECT_EQ(rows[1], ".########.");
  EXPECT_EQ(rows[7], ".########.");
  for (int y = 2; y <= 6; ++y) EXPECT_EQ(rows[y].substr(2, 5), "rrrrr") << y;
}

TEST(Box, DiagonalCrossHatchIsAnchoredAtTheOriginWithClearGaps) {
  // A 16x16 box, black outline, red hatch; the back shows through the gaps.
  Surface s(24, 24);
  s.fillStyle = FillStyle::DiagonalCross;
  s.fillColor = 0xFF0000;
  s.Box(3, 3, 20, 20, 0);
  // Cells of 8: strokes on both diagonals of every 8x8 cell of the surface.
  const std::vector<std::string> cell = {"r......r", ".r....r.", "..r..r..", "...rr...",
                                         "...rr...", "..r..r..", ".r....r.", "r......r"};
  for (int y = 4; y <= 19; ++y) {
    for (int x = 4; x <= 19; ++x) {
      // The pattern counts from the surface origin, not from the box. Pixel 11,4 reads cell[4][3],
      // a stroke; counted from the box corner 3,3 it would read cell[1][0], a gap.
      const char want = cell[y % 8][x % 8];
      EXPECT_EQ(s.Pixel(x, y), want == 'r' ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
    }
  }
  EXPECT_EQ(s.Pixel(3, 10), 0u);
  EXPECT_EQ(s.Pixel(20, 20), 0u);
  EXPECT_EQ(s.Pixel(21, 21), 0xFFFFFFu);
}

TEST(Circle, OutlineIsSymmetricWithTheRadiusAsExtent) {
  struct C { double r, aspect; int w; int halfW, halfH; };
  // An aspect below 1 shrinks the height only, as in 10 * 0.7 = 7. A pen of 3 adds one pixel
  // outside the radius, 9 + 1 = 10, and radius 0 leaves a single dot.
  for (const C c : {C{3, 1.0, 1, 3, 3}, C{8, 0.5, 1, 8, 4}, C{10, 0.7, 1, 10, 7}, C{9, 1.0, 3, 10, 10}, C{0, 1.0, 1, 0, 0}}) {
    Surface s(31, 31);
    s.drawWidth = c.w;
    s.Circle(15, 15, c.r, 0, c.aspect);
    const auto e = ChangedExtent(s, 0xFFFFFF);
    EXPECT_EQ(e.left, 15 - c.halfW) << c.r << " " << c.aspect;
    EXPECT_EQ(e.right, 15 + c.halfW) << c.r << " " << c.aspect;
    EXPECT_EQ(e.top, 15 - c.halfH) << c.r << " " << c.aspect;
    EXPECT_EQ(e.bottom, 15 + c.halfH) << c.r << " " << c.aspect;
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 31; ++x) {
        // With the centre at 15 on a side of 31 pixels, column x mirrors exactly to 30 - x, with
        // no half-pixel offset.
        ASSERT_EQ(s.Pixel(x, y), s.Pixel(30 - x, y)) << x << "," << y;
        ASSERT_EQ(s.Pixel(x, y), s.Pixel(x, 30 - y)) << x << "," << y;
      }
    if (c.r > 2) {
      EXPECT_EQ(s.Pixel(15, 15), 0xFFFFFFu) << "a ring stays open without solid fill";
    }
  }
}

TEST(Circle, SmallRingPixelExact) {
  Surface s(7, 7);
  s.fillStyle = FillStyle::Solid;
  s.fillColor = 0xFF0000;
  s.Circle(3, 3, 2, 0);
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{".......", "..###..", ".#rrr#.", ".#rrr#.", ".#rrr#.", "..###..", "......."}));
}

TEST(Circle, NegativeRadiusDrawsNothingAndHugeDiscsClip) {
  Surface s(8, 8);
  s.fillStyle = FillStyle::Solid;
  s.Circle(4, 4, -1, 0);
  s.Circle(4, 4, -0.4, 0);  // rounds to zero but is still below zero
  EXPECT_EQ(ChangedExtent(s, 0xFFFFFF).count, 0);
  // The centre used below is the exact middle of this size, so all four corners are equally far
  // from it and the one checked stands for the others.
  Surface field(417, 449);
  field.fillStyle = FillStyle::Solid;
  field.fillColor = 0xFF0000;
  field.Circle(208, 224, 306, 0);  // every pixel lies inside
  EXPECT_EQ(ChangedExtent(field, 0xFFFFFF).count, 417 * 449);
  EXPECT_EQ(field.Pixel(208, 224), 0xFF0000u);
  EXPECT_EQ(field.Pixel(0, 0), 0u);  // 305.7 px out: on the pen
  field.Circle(-5000, 1e9, 300, 0);  // far off: nothing, no hang
  // Nothing is checked after this call; it only has to return, so the work must not grow with the
  // radius.
  field.Circle(208, 224, 1e15, 0);
}

TEST(Line, ThinLinesIncludeBothEnds) {
  Surface s(5, 4);
  // Along this line y is x / 2. The halves at x = 1 and 3 go to rows 1 and 2, unlike the
  // half-to-even rounding of FilledBox corners.
  s.Line(0, 0, 4, 2, 0);
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"#....", ".##..", "...##", "....."}));
  Surface t(4, 4);
  t.Line(3, 3, 0, 0, 0);
  t.Line(0, 3, 0, 3, 0);  // a single point
  EXPECT_EQ(ToRows(t, kLetters), (std::vector<std::string>{"#...", ".#..", "..#.", "#..#"}));
}

TEST(Line, FarOffEndsClipWithoutWalkingThem) {
  Surface s(10, 10);
  // The line is 2e9 pixels long, so it must be cut to the surface before any stepping from pixel
  // to pixel.
  s.Line(-1e9, 5, 1e9, 5, 0);  // a streak right across
  EXPECT_EQ(ChangedExtent(s, 0xFFFFFF).count, 10);
  s.Line(-1e9, -1e9, 1e9, 1e9, 0xFF0000);  // the diagonal through the surface
  EXPECT_EQ(s.Pixel(3, 3), 0xFF0000u);
  EXPECT_EQ(s.Pixel(9, 9), 0xFF0000u);
}

TEST(Line, WideLinesHaveRoundCaps) {
  Surface s(300, 300);
  s.drawWidth = 40;
  s.Line(100, 100, 150, 100, 0);
  const auto e = ChangedExtent(s, 0xFFFFFF);
  // The round caps have radius 20 and add to both ends: 50 + 2 * 20 = 90 across and 40 high.
  EXPECT_NEAR(e.Width(), 90, 1);
  EXPECT_NEAR(e.Height(), 40, 1);
  EXPECT_EQ(s.Pixel(80, 100), 0u);   // the tip of the left cap
  EXPECT_EQ(s.Pixel(170, 100), 0u);  // and of the right one
  // This point is 18 px from the line's end in both directions, and 18 * sqrt(2) = 25.5 exceeds
  // the cap radius of 20.
  EXPECT_EQ(s.Pixel(82, 82), 0xFFFFFFu);  // corners of the bounding box stay clear
  EXPECT_EQ(s.Pixel(168, 118), 0xFFFFFFu);
  EXPECT_EQ(s.Pixel(125, 81), 0u);
  // A diagonal wide line is as wide across as its pen.
  Surface d(100, 100);
  d.drawWidth = 10;
  d.Line(20, 20, 80, 80, 0);
  EXPECT_EQ(d.Pixel(50 + 3, 50 - 3), 0u);
  EXPECT_EQ(d.Pixel(50 + 4, 50 - 4), 0xFFFFFFu);  // 5.66 px from the axis
}

TEST(Polygon, EvenOddFillLeavesTheStarCentreOpen) {
  Surface s(41, 41);
  s.fillStyle = FillStyle::Solid;
  s.fillColor = 0xFF0000;
  s.foreColor = 0;
  // A pentagram drawn point to every second point.
  const PolyPointXY star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
  // The shape closes itself from the last point back to the first. Its edges wind twice round the
  // centre, so a nonzero winding rule would fill what even-odd leaves open.
  s.Polygon(star, 5);
  EXPECT_EQ(s.Pixel(20, 22), 0xFFFFFFu);  // centre: crossed twice
  EXPECT_EQ(s.Pixel(20, 8), 0xFF0000u);   // top point
  EXPECT_EQ(s.Pixel(6, 16), 0xFF0000u);   // left point
  EXPECT_EQ(s.Pixel(20, 0), 0u);          // a vertex carries the outline
  EXPECT_EQ(s.Pixel(20, 40), 0xFFFFFFu);  // outside
}

TEST(Polygon, OutlineInForeColourAndTransparentInside) {
  const PolyPointXY square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  Surface s(6, 6);
  s.foreColor = 0;
  s.fillColor = 0xFF0000;
  s.Polygon(square, 4);
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}));
  s.fillStyle = FillStyle::Solid;
  s.Polygon(square, 4);
  EXPECT_EQ(ToRows(s, kLetters), (std::vector<std::string>{"......", ".####.", ".#rr#.", ".#rr#.", ".####.", "......"}));
  const PolyPointXY off[] = {{-100000, -5}, {100000, -5}, {0, 3}};
  s.Polygon(off, 3);  // mostly off the surface
  // Pixel 0,0 lies between the top edge at y = -5 and the tip at 0,3, so the fill must reach it
  // although two vertices are 100000 px away.
  EXPECT_EQ(s.Pixel(0, 0), 0xFF0000u);
  // With a count of 0 the null pointer must not be read.
  s.Polygon(nullptr, 0);
}

TEST(Shapes, DrawingGoesToTheTargetAndBumpsTheGeneration) {
  Surface s(4, 4);
  uint64_t g = s.Generation();
  // Stores the new count on each call, so a check covers only the drawing done since the check
  // before.
  auto bumped = [&] { const bool b = s.Generation() > g; g = s.Generation(); return b; };
  s.Line(0, 0, 1, 1, 0);
  EXPECT_TRUE(bumped());
  // A negative radius changes no pixel, yet the count must grow: it follows the calls, not the
  // changed pixels.
  s.Circle(1, 1, -1, 0);
  EXPECT_TRUE(bumped());
  s.FilledBox(0, 0, 1, 1, 0);
  EXPECT_TRUE(bumped());
  s.Box(0, 0, 1, 1, 0);
  EXPECT_TRUE(bumped());
  s.Print("");
  EXPECT_TRUE(bumped());
  s.BitBlt(0, 0, 1, 1, s, 1, 1, plat::Rop::SrcCopy);
  EXPECT_TRUE(bumped());
  s.Cls();
  EXPECT_TRUE(bumped());
}

}  // namespace
