// An overlay put over any picture gives what drawing the same calls onto
// that picture gives, for every kind of drawing it is built from.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "platform/overlay.h"
#include "platform/surface.h"

namespace {

using plat::Color;
using plat::DamageGrid;
using plat::Image;
using plat::MixMode;
using plat::Overlay;
using plat::Rgb;
using plat::Surface;

constexpr int kW = 150, kH = 90;

// Nearly every pixel gets a different colour, so one that the overlay mixes wrongly, or touches
// outside the drawing, is very likely to show. The mask keeps the colours to 24 bits.
Surface NoiseSurface(std::mt19937& rng) {
  Image noise(kW, kH);
  for (Color& c : noise.pixels) c = rng() & 0xFFFFFFu;
  Surface s(kW, kH, 0);
  s.SetAutoRedraw(true);
  s.SetPicture(noise);
  // Emptied last, so that Damage() holds just what is drawn onto the surface later; both damage
  // checks in the test below count on that.
  s.ClearDamage();
  return s;
}

TEST(Overlay, PutOverAnyPictureItEqualsDrawingOntoIt) {
  struct Case {
    const char* name;
    std::function<void(Surface&)> draw;
  };
  // Each function is used to build the overlay and then runs again on every noise surface, so it
  // has to draw the same each time: it captures nothing and works from constants.
  const Case cases[] = {
      {"masked box", [](Surface& s) {
         s.drawMode = MixMode::Mask;
         s.FilledBox(3, 2, 110.4, 41.5, Rgb(200, 200, 200));
       }},
      {"merged box", [](Surface& s) {
         s.drawMode = MixMode::Merge;
         s.FilledBox(20, 30, 149, 89, Rgb(0, 0, 150));
       }},
      {"opaque box", [](Surface& s) {
         s.drawMode = MixMode::Copy;
         s.FilledBox(5, 60, 77, 63, Rgb(255, 128, 0));
       }},
      {"text", [](Surface& s) {
         s.font.points = 10;
         s.foreColor = Rgb(0, 0, 0);
         s.currentX = 5;
         s.currentY = 12;
         s.Print("HP:123/456  レベル:7");
       }},
      {"bold text on two lines", [](Surface& s) {
         s.font = plat::FontSpec{"ＭＳ Ｐゴシック", 12, true, false};
         s.foreColor = Rgb(255, 255, 255);
         s.currentX = 0;
         s.currentY = 40;
         s.Print("敵が現れた！\n攻撃準備  57％");
       }},
      {"a shaded box with text and bars over it, then a strip across", [](Surface& s) {
         s.drawMode = MixMode::Mask;
         s.FilledBox(0, 0, kW, 50, Rgb(200, 200, 200));
         s.drawMode = MixMode::Merge;
         s.FilledBox(0, 0, kW, 50, Rgb(150, 150, 150));
         s.drawMode = MixMode::Copy;
         s.font.points = 10;
         s.foreColor = Rgb(0, 0, 0);
         s.currentX = 10;
         s.currentY = 5;
         s.Print("HP:30/300  MP:7/40");
         s.FilledBox(5, 20, 60.5, 23, Rgb(255, 128, 0));
         s.FilledBox(5, 24, 100, 27, Rgb(128, 0, 255));
         // The strip starts at row 40 while the box reaches down to row 50, so in the rows
         // between, the overlay has to carry two mask and merge passes, one after the other, on
         // the same pixels.
         s.drawMode = MixMode::Mask;
         s.FilledBox(0, 40, kW, 70, Rgb(200, 200, 200));
         s.drawMode = MixMode::Merge;
         s.FilledBox(0, 40, kW, 70, Rgb(0, 0, 150));
         s.font.points = 12;
         s.foreColor = Rgb(255, 255, 255);
         s.currentX = 0;
         s.currentY = 45;
         s.Print("カレハに 12 のダメージ！");
         s.drawMode = MixMode::Copy;
       }},
  };
  // The fixed seed makes a failure come back on the next run. The generator runs on through the
  // cases and rounds, so their pictures differ.
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Overlay overlay;
    // Built once, before the rounds: the same overlay has to fit four pictures it has not seen.
    overlay.Build(kW, kH, c.draw);
    ASSERT_TRUE(overlay.Built());
    ASSERT_FALSE(overlay.Tiles().Empty());
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      Surface drawn = NoiseSurface(rng);
      // Copied before the drawing, since the overlay needs the picture as it was.
      Surface below = drawn;
      c.draw(drawn);
      // Into another surface (which starts as the same picture) and in
      // place, only in the overlay's own tiles.
      Surface into = below;
      Surface in = below;
      ASSERT_TRUE(overlay.PutOverWhere(into, below, overlay.Tiles()));
      // With one surface as source and destination, a pixel read again after it was written could
      // come out different.
      ASSERT_TRUE(overlay.PutOverWhere(in, in, overlay.Tiles()));
      int changed = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const Color want = drawn.Target().At(x, y);
          // Counts the pixels the drawing really alters; were there none, the comparisons would
          // hold even for an overlay that does nothing.
          changed += want != below.Target().At(x, y);
          // The whole picture is compared, so pixels outside the tiles must have kept their colour
          // too.
          ASSERT_EQ(into.Target().At(x, y), want) << x << "," << y;
          ASSERT_EQ(in.Target().At(x, y), want) << x << "," << y;
        }
      }
      EXPECT_GT(changed, 0);
      // Its tiles lie within what the drawing marks; putting it over marks
      // nothing (the caller marks what changed).
      DamageGrid outside = overlay.Tiles();
      outside.Subtract(drawn.Damage());
      EXPECT_TRUE(outside.Empty());
      EXPECT_TRUE(into.Damage().Empty());
    }
  }
}

TEST(Overlay, PutsNothingOverASurfaceOfAnotherSize) {
  Overlay overlay;
  overlay.Build(kW, kH, [](Surface& s) { s.FilledBox(0, 0, 20, 20, Rgb(1, 2, 3)); });
  std::mt19937 rng(1);
  const Surface below = NoiseSurface(rng);
  Surface small(kW - 1, kH, 0);
  const Image before = small.Target();
  EXPECT_FALSE(overlay.PutOverWhere(small, below, overlay.Tiles()));
  EXPECT_EQ(small.Target().pixels, before.pixels);
  Surface same = below;
  // Here the surfaces fit and the grid is a row too tall; the call has to refuse it whole, not put
  // over the part in common.
  EXPECT_FALSE(overlay.PutOverWhere(same, below, DamageGrid(kW, kH + 1)));
  EXPECT_EQ(same.Target().pixels, below.Target().pixels);
}

}  // namespace
