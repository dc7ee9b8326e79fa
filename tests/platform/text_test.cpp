#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/pixel_helpers.h"
#include "platform/surface.h"
#include "platform/text.h"

using plat::Color;
using plat::FontSpec;
using plat::Surface;
using plat_test::ChangedExtent;

namespace {

// Each face name with the file of its stand-in, asked from several threads at
// once, each of which also asks for the look-up ahead (the first to run in a
// process finds the look-up under way).
TEST(Fonts, EveryFaceNameResolvesToItsInstalledStandIn) {
  struct C { const char* face; const char* file; };
  const C cases[] = {
      {"ＭＳ Ｐゴシック", "ipagp.ttf"},       {"ＭＳ Ｐ明朝", "ipamp.ttf"},
      {"ＤＦＰPOP1体", "RocknRollOne-Regular.ttf"}, {"ＤＦPOP1体", "RocknRollOne-Regular.ttf"},
      {"ＤＦＰまるもじ体", "MTLmr3m.ttf"},      {"ＤＦまるもじ体", "MTLmr3m.ttf"},
      {"魚石行書", "kouzan-mouhitsu-gyosho.ttf"}, {"Arial", "ipagp.ttf"}, {"", "ipagp.ttf"},
  };
  std::vector<std::vector<std::string>> seen(4);
  std::vector<std::thread> threads;
  for (auto& files : seen) {
    threads.emplace_back([&cases, &files] {
      plat::text::ResolveFacesAhead();
      for (const C& c : cases)
        for (bool bold : {false, true}) files.push_back(plat::text::ResolveFace(c.face, bold, !bold));
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& files : seen) {
    ASSERT_EQ(files.size(), std::size(cases) * 2);
    for (size_t i = 0; i < files.size(); ++i) {
      const C& c = cases[i / 2];
      EXPECT_EQ(std::filesystem::path(files[i]).filename(), c.file) << c.face;
      EXPECT_TRUE(std::filesystem::exists(files[i])) << c.face << " -> " << files[i];
    }
  }
  plat::text::ResolveFacesAhead();  // after the look-up: nothing more to do
  EXPECT_EQ(std::filesystem::path(plat::text::ResolveFace("ＭＳ Ｐ明朝", false, false)).filename(), "ipamp.ttf");
}

TEST(Fonts, PointsAreConvertedAt96Dpi) {
  // An em of 12 pt is 16 px (14.25 pt: 19 px); the cell is at least an em.
  struct C { double points; int emPx; };
  for (const C c : {C{9, 12}, C{12, 16}, C{14.25, 19}, C{54.75, 73}, C{150, 200}}) {
    FontSpec f;
    f.points = c.points;
    const int h = plat::text::LineHeight(f);
    EXPECT_GE(h, c.emPx) << c.points;
    EXPECT_LE(h, c.emPx * 3 / 2) << c.points;
    // An ideograph is one em wide in a Japanese face.
    EXPECT_NEAR(plat::text::Width(f, "漢"), c.emPx, 1) << c.points;
  }
}

TEST(Text, HeightCountsLinesAndWidthTakesTheWidestLine) {
  Surface s(10, 10);
  s.font.points = 12;
  s.font.bold = true;
  const int lh = s.TextHeight("あ");
  EXPECT_EQ(lh, plat::text::LineHeight(s.font));
  EXPECT_EQ(s.TextHeight("あいう\nえ"), 2 * lh);
  EXPECT_EQ(s.TextHeight(""), lh);
  EXPECT_EQ(s.TextHeight("\n\n"), 3 * lh);
  EXPECT_LT(s.TextWidth("あ"), s.TextWidth("ああ"));
  EXPECT_EQ(s.TextWidth("あ\nああああ\nあ"), s.TextWidth("ああああ"));
  EXPECT_EQ(s.TextWidth(""), 0);
  s.font.points = 24;
  EXPECT_GT(s.TextHeight("あ"), lh);
}

TEST(Text, PrintDrawsGlyphPixelsOnlyAndMovesThePrintPosition) {
  constexpr Color kBack = 0x204060, kInk = 0xFFFF00;
  Surface s(200, 80, kBack);
  s.font.points = 12;
  s.drawMode = plat::MixMode::Mask;  // plays no part in text
  s.currentX = 10;
  s.currentY = 5;
  const std::string text = "レベルアップ！\nＨＰ";
  s.PrintColored(text, kInk);
  EXPECT_EQ(s.foreColor, kInk);
  EXPECT_EQ(s.currentX, 0);
  EXPECT_EQ(s.currentY, 5 + s.TextHeight(text));
  int ink = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 200; ++x) {
      const Color c = s.Pixel(x, y);
      if (c == kInk) ++ink;
      else ASSERT_EQ(c, kBack) << "no anti-aliasing, no background: " << x << "," << y;
    }
  EXPECT_GT(ink, 50);
  const auto e = ChangedExtent(s, kBack);
  const int lh = s.TextHeight("あ");
  EXPECT_GE(e.top, 5);
  EXPECT_LT(e.bottom, 5 + 2 * lh);
  EXPECT_LT(e.left, 10);  // the second line starts at x = 0
  EXPECT_LE(e.right, 10 + s.TextWidth("レベルアップ！"));
  // The first line starts at currentX.
  Surface one(200, 40, kBack);
  one.font = s.font;
  one.currentX = 10;
  one.PrintColored("レベル", kInk);
  EXPECT_GE(ChangedExtent(one, kBack).left, 10);
}

TEST(Text, PrintGoesToTheDrawingTargetAndClips) {
  Surface s(40, 20, 0);
  s.foreColor = 0xFFFFFF;
  s.Print("あ");
  EXPECT_GT(ChangedExtent(s, 0).count, 0);
  s.Refresh();  // printed straight onto the screen: gone
  EXPECT_EQ(ChangedExtent(s, 0).count, 0);
  s.currentX = -30;
  s.currentY = -1e12;
  s.Print("あいうえお\nかきくけこ");
  s.currentX = 35;
  s.currentY = 15;
  s.Print("あいうえお");
  s.font.points = 150;
  s.currentY = 0;
  s.Print("終");
  EXPECT_GT(ChangedExtent(s, 0).count, 0);
}

TEST(Text, SurfacesCanPrintFromSeveralThreads) {
  auto draw = [](Surface& s) {
    for (int i = 0; i < 20; ++i) {
      s.font.points = 10 + i % 5;
      s.currentY = 0;
      s.Print("ダメージ " + std::to_string(i));
    }
  };
  Surface a(120, 30, 0), b(120, 30, 0), ref(120, 30, 0);
  a.foreColor = b.foreColor = ref.foreColor = 0xFFFFFF;
  draw(ref);
  std::thread t1([&] { draw(a); }), t2([&] { draw(b); });
  t1.join();
  t2.join();
  EXPECT_EQ(a.Screen().pixels, ref.Screen().pixels);
  EXPECT_EQ(b.Screen().pixels, ref.Screen().pixels);
}

}  // namespace
