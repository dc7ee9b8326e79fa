// Where a picture changed: the tile grid read back as rectangles and runs,
// the one-pass masked sprite against its two transfers, and the exchange of
// two drawing targets that marks only what differs.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/damage.h"
#include "platform/surface.h"

using namespace plat;

namespace {

using Tiles = std::set<std::pair<int, int>>;  // (col, row)

Tiles SetTiles(const DamageGrid& g) {
  Tiles t;
  for (int r = 0; r < g.Rows(); ++r)
    for (int c = 0; c < g.Cols(); ++c)
      if (g.TileSet(c, r)) t.insert({c, r});
  return t;
}

// The tiles a list of pixel rectangles covers, each tile at most once (a
// second cover is reported as an overlap), and whether each rectangle lies
// on tile edges inside the picture.
Tiles Covered(const std::vector<Rect>& rects, const DamageGrid& g, bool& overlap, bool& aligned) {
  Tiles t;
  overlap = false;
  aligned = true;
  const int k = DamageGrid::kTile;
  for (const Rect& r : rects) {
    const bool right = (r.x + r.w) % k == 0 || r.x + r.w == g.Width();
    const bool bottom = (r.y + r.h) % k == 0 || r.y + r.h == g.Height();
    if (r.x % k || r.y % k || !right || !bottom || r.w <= 0 || r.h <= 0 || r.x + r.w > g.Width() ||
        r.y + r.h > g.Height())
      aligned = false;
    for (int y = r.y; y < r.y + r.h; y += k)
      for (int x = r.x; x < r.x + r.w; x += k) overlap = !t.insert({x / k, y / k}).second || overlap;
  }
  return t;
}

}  // namespace

TEST(DamageGrid, RectanglesAndRunsCoverExactlyTheMarkedTiles) {
  // Sizes off the tile grid, one word of tiles a row and more than one (65
  // tiles cross a word), random boxes of every size, some off the picture.
  struct Size { int w, h; };
  const Size sizes[] = {{417, 449}, {800, 600}, {520, 9}, {1, 1}, {7, 300}, {1030, 40}};
  std::mt19937 rng(20261226);
  for (const Size& s : sizes) {
    for (int round = 0; round < 40; ++round) {
      DamageGrid g(s.w, s.h);
      const int boxes = round % 10;
      for (int b = 0; b < boxes; ++b) {
        const int x = static_cast<int>(rng() % (s.w + 40)) - 20, y = static_cast<int>(rng() % (s.h + 40)) - 20;
        const int w = 1 + static_cast<int>(rng() % (round < 20 ? 24 : s.w)), h = 1 + static_cast<int>(rng() % 30);
        g.Add(x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h);
      }
      if (round == 39) g.AddAll();
      const Tiles want = SetTiles(g);
      bool overlap = false, aligned = true;
      EXPECT_EQ(Covered(g.Rects(), g, overlap, aligned), want) << s.w << "x" << s.h << " round " << round;
      EXPECT_FALSE(overlap) << s.w << "x" << s.h << " round " << round;
      EXPECT_TRUE(aligned) << s.w << "x" << s.h << " round " << round;

      std::vector<Rect> each;
      g.ForEachRect([&](const Rect& r) { each.push_back(r); });
      EXPECT_EQ(each, g.Rects());

      std::vector<Rect> runs;
      g.ForEachRun([&](const Rect& r) { runs.push_back(r); });
      EXPECT_EQ(Covered(runs, g, overlap, aligned), want) << s.w << "x" << s.h << " round " << round;
      EXPECT_FALSE(overlap);
      EXPECT_TRUE(aligned);
      if (g.All()) continue;
      // One tile row each, and as long as they go: no two runs touch.
      for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_LE(runs[i].h, DamageGrid::kTile);
        if (i > 0 && runs[i].y == runs[i - 1].y) {
          EXPECT_GT(runs[i].x, runs[i - 1].x + runs[i - 1].w);
        }
      }
    }
  }
}

TEST(DamageGrid, RectanglesJoinRowsThatKeepTheirColumns) {
  DamageGrid g(64, 64);
  g.Add(8, 0, 24, 24);   // tiles 1-2 of rows 0-2: one rectangle
  g.Add(40, 8, 48, 16);  // tile 5 of row 1
  g.Add(0, 40, 64, 48);  // all of row 5
  EXPECT_EQ(g.Rects(), (std::vector<Rect>{{40, 8, 8, 8}, {8, 0, 16, 24}, {0, 40, 64, 8}}));
}

namespace {

// Pixels of every kind, not only black and white, so that the order of the
// two operations shows.
Surface Noise(int w, int h, uint32_t seed) {
  Surface s(w, h, 0);
  s.SetAutoRedraw(true);
  std::mt19937 rng(seed);
  Image img(w, h);
  for (Color& c : img.pixels) c = rng() & 0xFFFFFF;
  s.SetPicture(img);
  return s;
}

}  // namespace

TEST(BitBltMasked, EqualsTheMaskThenThePictureWhereverItLies) {
  struct Case {
    const char* what;
    int x, y, w, h, mx, my, px, py;
  };
  const Case cases[] = {
      {"inside", 5, 6, 10, 10, 0, 10, 0, 0},
      {"off the left and top", -4, -3, 10, 10, 0, 0, 10, 10},
      {"off the right and bottom", 36, 25, 10, 10, 10, 0, 0, 10},
      {"mask short of the rectangle", 3, 3, 12, 12, 12, 12, 0, 0},
      {"picture short of the rectangle", 3, 3, 12, 12, 0, 0, 14, 15},
      {"sources before their origin", 8, 8, 10, 10, -3, 2, 4, -5},
      {"nothing at all", 50, 50, 10, 10, 0, 0, 0, 0},
      {"empty", 2, 2, 0, 5, 0, 0, 0, 0},
  };
  const Surface mask = Noise(20, 20, 1), pic = Noise(20, 20, 2);
  for (const Case& c : cases) {
    Surface two = Noise(40, 30, 3), one = Noise(40, 30, 3);
    two.ClearDamage();
    one.ClearDamage();
    two.BitBlt(c.x, c.y, c.w, c.h, mask, c.mx, c.my, Rop::SrcPaint);
    two.BitBlt(c.x, c.y, c.w, c.h, pic, c.px, c.py, Rop::SrcAnd);
    one.BitBltMasked(c.x, c.y, c.w, c.h, mask, c.mx, c.my, pic, c.px, c.py);
    EXPECT_EQ(one.Target().pixels, two.Target().pixels) << c.what;
    EXPECT_EQ(one.Damage().Rects(), two.Damage().Rects()) << c.what;
  }
}

TEST(BitBltMasked, ASpriteSheetDrawnOntoItselfReadsWhatTheFirstPassLeft) {
  // The destination is the picture sheet: its second pass reads the pixels
  // the first pass wrote, as two transfers do.
  Surface two = Noise(30, 30, 4), one = Noise(30, 30, 4);
  const Surface mask = Noise(30, 30, 5);
  two.BitBlt(4, 4, 12, 12, mask, 0, 0, Rop::SrcPaint);
  two.BitBlt(4, 4, 12, 12, two, 8, 6, Rop::SrcAnd);
  one.BitBltMasked(4, 4, 12, 12, mask, 0, 0, one, 8, 6);
  EXPECT_EQ(one.Target().pixels, two.Target().pixels);
}

TEST(ExchangeTargets, SwapsThePixelsAndMarksTheGivenTilesOnBoth) {
  Surface shown(40, 24, 0), back(40, 24, 0);
  back.SetAutoRedraw(true);
  back.FilledBox(33, 17, 34, 18, Rgb(200, 0, 0));
  const Image before = back.Target(), shownBefore = shown.Target();
  DamageGrid where(40, 24);
  where.Add(32, 16, 40, 24);
  shown.ClearDamage();
  back.ClearDamage();
  shown.ClearShownDamage();
  const uint64_t g0 = shown.Generation();
  ASSERT_TRUE(shown.ExchangeTargets(back, where));
  EXPECT_EQ(shown.Target().pixels, before.pixels);
  EXPECT_EQ(back.Target().pixels, shownBefore.pixels);
  EXPECT_EQ(shown.Damage().Rects(), (std::vector<Rect>{{32, 16, 8, 8}}));
  EXPECT_EQ(shown.ShownDamage().Rects(), (std::vector<Rect>{{32, 16, 8, 8}}));
  EXPECT_EQ(back.Damage().Rects(), where.Rects());
  EXPECT_NE(shown.Generation(), g0);

  Surface other(41, 24, 0);
  EXPECT_FALSE(shown.ExchangeTargets(other, where));
  EXPECT_FALSE(shown.ExchangeTargets(shown, where));
}
