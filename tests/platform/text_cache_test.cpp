#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/line_cache.h"
#include "platform/surface.h"
#include "platform/text.h"

using plat::Color;
using plat::FontSpec;
using plat::Image;

namespace {

constexpr Color kBack = 0x102030, kInk = 0xFFEE00;

// The first pixel where two pictures differ, as "x,y", or "" when equal.
std::string FirstDifference(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return "size";
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y)) return std::to_string(x) + "," + std::to_string(y);
  return "";
}

std::vector<FontSpec> Fonts() {
  struct C { const char* face; double points; bool bold, italic; };
  const C cases[] = {
      {"ＭＳ Ｐゴシック", 9, false, false},   {"ＭＳ Ｐゴシック", 12, true, false},
      {"ＭＳ Ｐゴシック", 14.25, false, true}, {"ＭＳ Ｐ明朝", 12, true, true},
      {"ＤＦＰPOP1体", 24, false, false},      {"ＤＦまるもじ体", 10.5, false, true},
      {"魚石行書", 54.75, true, false},        {"Arial", 9, false, false},
  };
  std::vector<FontSpec> fonts;
  for (const C& c : cases) {
    FontSpec f;
    f.name = c.face;
    f.points = c.points;
    f.bold = c.bold;
    f.italic = c.italic;
    fonts.push_back(f);
  }
  return fonts;
}

const std::vector<std::string> kTexts = {
    "レベルアップ！",  "カレハに 123 のダメージ！", "HP 9999/9999", "0123456789",
    "AVAWTo.,;fiﬁ", "ＨＰ ＭＰ", "漢字と ひらがな", "  spaced  out  ", "i",
    "ÅÉ{|}_g",        "\xff\xfe broken",  // not UTF-8
};

// Where each line goes: inside, and cut at each edge of the picture.
struct Place { int x, y; };
const Place kPlaces[] = {{3, 2}, {-7, 4}, {2, -5}, {150, 10}, {20, 50}, {-100000, -100000}};

// Draws the table both ways (cached lines twice: once rendered, once from
// the cache) and compares every pixel and every width.
void ExpectCachedMatchesUncached() {
  for (const FontSpec& f : Fonts()) {
    for (const std::string& text : kTexts) {
      for (const Place p : kPlaces) {
        Image ref(180, 64, kBack), first(180, 64, kBack), again(180, 64, kBack);
        plat::text::DrawLineUncached(ref, p.x, p.y, f, text, kInk);
        plat::text::DrawLine(first, p.x, p.y, f, text, kInk);
        plat::text::DrawLine(again, p.x, p.y, f, text, kInk);
        EXPECT_EQ(FirstDifference(ref, first), "") << f.name << " " << f.points << " " << text << " at " << p.x;
        EXPECT_EQ(FirstDifference(ref, again), "") << f.name << " " << f.points << " " << text << " at " << p.x;
      }
      EXPECT_EQ(plat::text::Width(f, text), plat::text::WidthUncached(f, text)) << f.name << " " << text;
      EXPECT_EQ(plat::text::Width(f, text), plat::text::WidthUncached(f, text)) << f.name << " " << text;
    }
  }
}

// Sets the cache bound for a test and puts the old one back.
struct CacheLimit {
  size_t old;
  explicit CacheLimit(size_t bytes) : old(plat::text::SetLineCacheLimit(bytes)) {}
  ~CacheLimit() { plat::text::SetLineCacheLimit(old); }
};

TEST(TextCache, CachedLinesArePixelForPixelTheRenderedOnes) {
  // The table ink must really show, or the comparison proves nothing.
  Image probe(180, 64, kBack);
  plat::text::DrawLine(probe, 3, 2, Fonts()[0], kTexts[0], kInk);
  EXPECT_NE(FirstDifference(probe, Image(180, 64, kBack)), "");
  ExpectCachedMatchesUncached();
}

TEST(TextCache, ATinyCacheStillDrawsEveryLineRight) {
  // Every line pushes out the one before: each draw renders afresh.
  CacheLimit limit(1);
  ExpectCachedMatchesUncached();
}

// A line with no glyph pixels, drawn clipped to tiles or not, changes
// nothing (and has no mask to read).
TEST(TextCache, ALineWithoutInkDrawsNothing) {
  plat::DamageGrid clip(60, 30);
  clip.AddAll();
  const plat::DamageGrid* const clips[] = {nullptr, &clip};
  for (const plat::DamageGrid* c : clips) {
    Image img(60, 30, kBack);
    plat::Rect ink{1, 1, 1, 1};
    plat::text::DrawLine(img, 2, 2, FontSpec{}, "    ", kInk, c, &ink);
    EXPECT_EQ(FirstDifference(img, Image(60, 30, kBack)), "");
    EXPECT_EQ(ink.w * ink.h, 0);
  }
}

TEST(TextCache, TheCacheStaysWithinItsBoundAndRedrawsDroppedLines) {
  constexpr size_t kBound = 16 * 1024;
  CacheLimit limit(kBound);
  FontSpec f;
  f.points = 12;
  auto line = [](int i) { return "ダメージ " + std::to_string(i); };
  for (int i = 0; i < 400; ++i) {
    Image img(120, 24, kBack);
    plat::text::DrawLine(img, 0, 0, f, line(i), kInk);
    ASSERT_LE(plat::text::LineCacheBytes(), kBound) << i;
  }
  EXPECT_GT(plat::text::LineCacheBytes(), kBound / 2);
  // The first lines were dropped long ago; they come back the same.
  for (int i : {0, 1, 200, 399}) {
    Image ref(120, 24, kBack), img(120, 24, kBack);
    plat::text::DrawLineUncached(ref, 0, 0, f, line(i), kInk);
    plat::text::DrawLine(img, 0, 0, f, line(i), kInk);
    EXPECT_EQ(FirstDifference(ref, img), "") << line(i);
  }
}

TEST(LineCache, DropsTheLeastRecentlyUsedLineFirst) {
  // Measure one line's size, then allow three of them.
  plat::text::LineCache probe(1 << 20);
  probe.Get(0, "a");
  plat::text::LineCache cache(probe.Bytes() * 3);
  cache.Get(0, "a").width = 1;
  cache.Get(0, "b").width = 2;
  cache.Get(1, "a").width = 3;  // another font: another line
  EXPECT_EQ(cache.Lines(), 3u);
  EXPECT_EQ(cache.Get(0, "a").width, 1);  // used again: now the newest
  cache.Get(0, "c").width = 4;            // pushes out (0, "b")
  EXPECT_EQ(cache.Lines(), 3u);
  EXPECT_EQ(cache.Get(1, "a").width, 3);
  EXPECT_EQ(cache.Get(0, "a").width, 1);
  EXPECT_EQ(cache.Get(0, "b").width, -1);  // gone, so new again

  // A line that grows past the bound keeps its place and pushes out the rest.
  plat::text::LineEntry& big = cache.Get(2, "big");
  big.mask.resize(120000);
  big.drawn = true;
  cache.Update();
  EXPECT_EQ(cache.Lines(), 1u);
  EXPECT_TRUE(cache.Get(2, "big").drawn);
  cache.Clear();
  EXPECT_EQ(cache.Lines(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
  EXPECT_EQ(cache.Get(2, "big").width, -1);
}

}  // namespace
