// Where a picture changed: the tile grid read back as rectangles and runs,
// the one-pass masked sprite against its two transfers, and the exchange of
// two drawing targets that marks only what differs (keeping some tiles
// where asked), the grids' set operations, and drawing clipped to tiles.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(DamageGrid, SetOperationsAgreeWithTheTilesOfBoth) {
  // Random grids on and off the tile and the 64-tile word boundaries; each
  // operation against the tiles computed one by one.
  const int sizes[][2] = {{417, 449}, {1030, 17}, {8, 8}, {9, 70}};
  std::mt19937 rng(7);
  auto randomGrid = [&rng](int w, int h) {
    DamageGrid g(w, h);
    std::uniform_int_distribution<int> x(-10, w + 10), y(-10, h + 10), len(0, 120), n(0, 6);
    for (int i = n(rng); i > 0; --i) {
      const int x0 = x(rng), y0 = y(rng);
      g.Add(x0, y0, x0 + len(rng), y0 + len(rng));
    }
    return g;
  };
  for (const auto& s : sizes) {
    for (int round = 0; round < 30; ++round) {
      SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " round " << round);
      const DamageGrid a = randomGrid(s[0], s[1]), b = randomGrid(s[0], s[1]);
      const Tiles ta = SetTiles(a), tb = SetTiles(b);
      Tiles both, onlyA;
      for (const auto& t : ta) (tb.count(t) ? both : onlyA).insert(t);
      DamageGrid minus = a, common = a;
      minus.Subtract(b);
      common.Intersect(b);
      EXPECT_EQ(SetTiles(minus), onlyA);
      EXPECT_EQ(SetTiles(common), both);
      EXPECT_EQ(minus.Empty(), onlyA.empty());
      EXPECT_EQ(common.Empty(), both.empty());
      EXPECT_EQ(a.Intersects(b), !both.empty());
      EXPECT_EQ(a.Count(), static_cast<int>(ta.size()));
      // The rectangles of what is left still cover exactly its tiles.
      bool overlap = false, aligned = false;
      EXPECT_EQ(Covered(minus.Rects(), minus, overlap, aligned), onlyA);
      EXPECT_FALSE(overlap);
      // AnyIn over a random rectangle: whether one of its tiles is set.
      std::uniform_int_distribution<int> x(-20, s[0] + 20), y(-20, s[1] + 20);
      const int x0 = x(rng), y0 = y(rng), x1 = x(rng), y1 = y(rng);
      bool any = false;
      for (const auto& [c, r] : ta) {
        const int k = DamageGrid::kTile;
        any = any || (c * k < x1 && (c + 1) * k > x0 && r * k < y1 && (r + 1) * k > y0);
      }
      EXPECT_EQ(a.AnyIn(x0, y0, x1, y1), any) << x0 << "," << y0 << " - " << x1 << "," << y1;
      // AddWithin: the rectangle's tiles that b has, joined to a.
      DamageGrid rect(s[0], s[1]), within = a;
      rect.Add(x0, y0, x1, y1);
      rect.Intersect(b);
      within.AddWithin(x0, y0, x1, y1, b);
      DamageGrid joined = a;
      joined.Join(rect);
      EXPECT_EQ(SetTiles(within), SetTiles(joined));
      EXPECT_EQ(within.Empty(), SetTiles(joined).empty());
    }
  }
  // Everything taken away leaves nothing, and all of a grid is all again.
  DamageGrid all(417, 449), some(417, 449);
  all.AddAll();
  some.Add(0, 0, 9, 9);
  DamageGrid rest = some;
  rest.Subtract(all);
  EXPECT_TRUE(rest.Empty());
  DamageGrid full = all;
  full.Intersect(all);
  EXPECT_TRUE(full.All());
  // A grid of another size stands for everything.
  DamageGrid other(10, 10);
  other.Add(0, 0, 1, 1);
  rest = some;
  rest.Subtract(other);
  EXPECT_TRUE(rest.Empty());
  rest = some;
  rest.Intersect(other);
  EXPECT_EQ(SetTiles(rest), SetTiles(some));
  EXPECT_TRUE(some.Intersects(other));
}

TEST(SurfaceClip, ABoxAndTextDrawnInSomeTilesEqualTheWholeDrawingThereAndNothingElse) {
  // The same drawing (a box masked and merged over noise, a line of text)
  // whole and clipped to random tiles: inside the tiles the pixels are the
  // whole drawing's, outside them the noise is untouched, and the tiles
  // marked are those the whole drawing marks, in the clip.
  std::mt19937 rng(3);
  Image noise(120, 60);
  for (Color& c : noise.pixels) c = rng() & 0xFFFFFFu;
  auto draw = [](Surface& s) {
    s.drawMode = MixMode::Mask;
    s.FilledBox(3, 2, 110.4, 41.5, Rgb(200, 200, 200));
    s.drawMode = MixMode::Merge;
    s.FilledBox(3, 2, 110.4, 41.5, Rgb(150, 150, 150));
    s.drawMode = MixMode::Copy;
    s.foreColor = Rgb(0, 0, 0);
    s.font.points = 10;
    s.currentX = 5;
    s.currentY = 12;
    s.Print("HP:123/456  レベル:7");
  };
  Surface whole(120, 60, 0);
  whole.SetAutoRedraw(true);
  whole.SetPicture(noise);
  whole.ClearDamage();
  draw(whole);
  const DamageGrid wholeMarks = whole.Damage();
  ASSERT_NE(std::count(whole.Target().pixels.begin(), whole.Target().pixels.end(), Rgb(0, 0, 0)), 0)
      << "the text is drawn";
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    DamageGrid tiles(120, 60);
    std::uniform_int_distribution<int> x(0, 119), y(0, 59), len(1, 40);
    for (int i = 0; i < round % 5 + 1; ++i) {
      const int x0 = x(rng), y0 = y(rng);
      tiles.Add(x0, y0, x0 + len(rng), y0 + len(rng));
    }
    Surface part(120, 60, 0);
    part.SetAutoRedraw(true);
    part.SetPicture(noise);
    part.ClearDamage();
    part.clip = &tiles;
    draw(part);
    part.clip = nullptr;
    for (int py = 0; py < 60; ++py) {
      for (int px = 0; px < 120; ++px) {
        const bool in = tiles.TileSet(px / DamageGrid::kTile, py / DamageGrid::kTile);
        ASSERT_EQ(part.Target().At(px, py), in ? whole.Target().At(px, py) : noise.At(px, py))
            << px << "," << py << (in ? " in" : " out");
      }
    }
    // Marked: what the whole drawing marks, in the clip's tiles.
    DamageGrid expected = wholeMarks;
    expected.Intersect(tiles);
    for (int row = 0; row < tiles.Rows(); ++row) {
      for (int col = 0; col < tiles.Cols(); ++col) {
        ASSERT_EQ(part.Damage().TileSet(col, row), expected.TileSet(col, row)) << col << "," << row;
      }
    }
  }
}

TEST(SurfaceDamage, TextMarksTheTilesOfTheGlyphPixelsItDraws) {
  // White text on black: every glyph pixel changes. The marked tiles cover
  // them all and lie within the box of their tiles (no margin around).
  struct Case {
    const char* text;
    plat::FontSpec font;
    double x, y;
  };
  const Case cases[] = {
      {"HP:123/456", plat::FontSpec{"ＭＳ Ｐゴシック", 10, false, false}, 5, 12},
      {" 1234", plat::FontSpec{"ＭＳ Ｐゴシック", 31, true, false}, 40, 30},
      {"斜めの字", plat::FontSpec{"ＭＳ Ｐ明朝", 14, true, true}, -6, -4},
      {"二行の\n文字", plat::FontSpec{"ＭＳ Ｐゴシック", 12, true, false}, 70, 60},
      {"はみ出す文字列の行", plat::FontSpec{"ＭＳ Ｐゴシック", 16, false, false}, 150, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Surface s(200, 120, 0);
    s.SetAutoRedraw(true);
    s.ClearDamage();
    s.font = c.font;
    s.foreColor = Rgb(255, 255, 255);
    s.currentX = c.x;
    s.currentY = c.y;
    s.Print(c.text);
    const DamageGrid& marked = s.Damage();
    constexpr int t = DamageGrid::kTile;
    int c0 = 1 << 30, r0 = 1 << 30, c1 = -1, r1 = -1, drawn = 0;
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        if (s.Target().At(x, y) == 0) continue;
        ++drawn;
        ASSERT_TRUE(marked.TileSet(x / t, y / t)) << x << "," << y;
        c0 = std::min(c0, x / t), c1 = std::max(c1, x / t);
        r0 = std::min(r0, y / t), r1 = std::max(r1, y / t);
      }
    }
    ASSERT_GT(drawn, 0);
    for (int row = 0; row < marked.Rows(); ++row) {
      for (int col = 0; col < marked.Cols(); ++col) {
        if (marked.TileSet(col, row)) {
          EXPECT_TRUE(col >= c0 && col <= c1 && row >= r0 && row <= r1) << col << "," << row;
        }
      }
    }
  }
}

TEST(HandOverWhere, EqualsACopyThenAClearOfTheSameTiles) {
  // A back buffer (backing on, a picture over the back colour, drawn over
  // with noise) handed over to a shown surface in random tiles, against the
  // copy and the clear one after the other: the same pixels in both, the
  // same marks, and the print position back at the origin.
  std::mt19937 rng(11);
  auto noise = [&rng](int w, int h) {
    Image img(w, h);
    for (Color& c : img.pixels) c = rng() & 0xFFFFFFu;
    return img;
  };
  struct Case {
    const char* name;
    int pictureW, pictureH;
    bool shownBacking;
  };
  for (const Case c : {Case{"picture over all of it", 90, 50, false}, Case{"picture over a corner", 37, 21, false},
                       Case{"the shown surface with backing", 90, 50, true}}) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < 6; ++round) {
      Surface back(90, 50, Rgb(10, 20, 30));
      back.SetAutoRedraw(true);
      back.SetPicture(noise(c.pictureW, c.pictureH));
      back.BitBlt(0, 0, 90, 50, noise(90, 50), 0, 0, Rop::SrcCopy);
      back.currentX = 5;
      back.currentY = 7;
      Surface shown(90, 50, 0);
      shown.SetAutoRedraw(c.shownBacking);
      shown.BitBlt(0, 0, 90, 50, noise(90, 50), 0, 0, Rop::SrcCopy);
      DamageGrid where(90, 50);
      std::uniform_int_distribution<int> x(0, 89), y(0, 49), len(1, 30);
      for (int i = 0; i < round; ++i) {
        const int x0 = x(rng), y0 = y(rng);
        where.Add(x0, y0, x0 + len(rng), y0 + len(rng));
      }
      Surface back2 = back, shown2 = shown;
      for (Surface* s : {&back, &shown, &back2, &shown2}) s->ClearDamage();
      back.HandOverWhere(shown, where);
      shown2.CopyFromWhere(back2, where);
      back2.ClsWhere(where);
      EXPECT_EQ(shown.Target().pixels, shown2.Target().pixels);
      EXPECT_EQ(back.Target().pixels, back2.Target().pixels);
      for (int row = 0; row < where.Rows(); ++row) {
        for (int col = 0; col < where.Cols(); ++col) {
          EXPECT_EQ(shown.Damage().TileSet(col, row), shown2.Damage().TileSet(col, row));
          EXPECT_EQ(back.Damage().TileSet(col, row), back2.Damage().TileSet(col, row));
        }
      }
      EXPECT_EQ(back.currentX, 0);
      EXPECT_EQ(back.currentY, 0);
    }
  }
}

TEST(ExchangeTargets, KeepsItsOwnPixelsInTheKeptTiles) {
  Surface shown(40, 24, 0), back(40, 24, 0);
  back.SetAutoRedraw(true);
  shown.FilledBox(0, 0, 39, 23, Rgb(0, 0, 200));
  back.FilledBox(0, 0, 39, 23, Rgb(200, 0, 0));
  DamageGrid where(40, 24), keep(40, 24);
  where.Add(0, 0, 16, 24);
  keep.Add(16, 8, 24, 16);
  shown.ClearDamage();
  back.ClearDamage();
  ASSERT_TRUE(shown.ExchangeTargets(back, where, keep));
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool kept = keep.TileSet(x / 8, y / 8);
      ASSERT_EQ(shown.Target().At(x, y), kept ? Rgb(0, 0, 200) : Rgb(200, 0, 0)) << x << "," << y;
      ASSERT_EQ(back.Target().At(x, y), Rgb(0, 0, 200)) << x << "," << y;
    }
  }
  EXPECT_EQ(SetTiles(shown.Damage()), SetTiles(where));
  DamageGrid both = where;
  both.Join(keep);
  EXPECT_EQ(SetTiles(back.Damage()), SetTiles(both));
  Surface other(41, 24, 0);
  EXPECT_FALSE(shown.ExchangeTargets(other, where, keep));
  DamageGrid small(8, 8);
  EXPECT_FALSE(shown.ExchangeTargets(back, where, small));
}
