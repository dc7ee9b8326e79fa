#include "platform/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace plat {
namespace {

// The rectangles of a grid cover exactly its set tiles (clipped to the
// picture), never overlap, and join a block of tiles into one rectangle.
void ExpectCoversExactly(const DamageGrid& g) {
  std::vector<int> hits(static_cast<size_t>(g.Width()) * g.Height(), 0);
  for (const Rect& r : g.Rects()) {
    ASSERT_GE(r.x, 0);
    ASSERT_GE(r.y, 0);
    ASSERT_GT(r.w, 0);
    ASSERT_GT(r.h, 0);
    ASSERT_LE(r.x + r.w, g.Width());
    ASSERT_LE(r.y + r.h, g.Height());
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ++hits[static_cast<size_t>(y) * g.Width() + x];
  }
  for (int y = 0; y < g.Height(); ++y) {
    for (int x = 0; x < g.Width(); ++x) {
      const int want = g.TileSet(x / DamageGrid::kTile, y / DamageGrid::kTile) ? 1 : 0;
      ASSERT_EQ(hits[static_cast<size_t>(y) * g.Width() + x], want) << "pixel " << x << "," << y;
    }
  }
}

TEST(DamageGrid, RectanglesCoverTheSetTilesExactlyOnce) {
  // Sizes on and off the tile and the 64-tile word boundaries.
  const int sizes[][2] = {{800, 600}, {417, 449}, {8, 8}, {1, 1}, {513, 9}, {1030, 17}};
  std::mt19937 rng(16);
  for (const auto& s : sizes) {
    for (int round = 0; round < 20; ++round) {
      DamageGrid g(s[0], s[1]);
      const int boxes = round % 7;
      for (int i = 0; i < boxes; ++i) {
        std::uniform_int_distribution<int> x(-20, s[0] + 20), y(-20, s[1] + 20);
        const int x0 = x(rng), y0 = y(rng);
        std::uniform_int_distribution<int> len(0, 300);
        g.Add(x0, y0, x0 + len(rng), y0 + len(rng));
      }
      SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " round " << round);
      ExpectCoversExactly(g);
    }
  }
}

TEST(DamageGrid, BlocksJoinIntoFewRectangles) {
  DamageGrid g(800, 600);
  EXPECT_TRUE(g.Rects().empty());
  // One block across the word boundary of the tile row (tiles 60..70).
  g.Add(480, 16, 568, 40);
  ASSERT_EQ(g.Rects().size(), 1u);
  EXPECT_EQ(g.Rects()[0], (Rect{480, 16, 88, 24}));
  // A second block in the same rows beside it, and one that is narrower below.
  g.Add(0, 16, 8, 40);
  g.Add(480, 40, 500, 48);
  const std::vector<Rect> rs = g.Rects();
  ASSERT_EQ(rs.size(), 3u);
  EXPECT_EQ(rs[0], (Rect{0, 16, 8, 24}));
  EXPECT_EQ(rs[1], (Rect{480, 16, 88, 24}));
  EXPECT_EQ(rs[2], (Rect{480, 40, 24, 8}));
  // The last column and row are clipped to the picture.
  DamageGrid odd(13, 11);
  odd.Add(9, 9, 100, 100);
  ASSERT_EQ(odd.Rects().size(), 1u);
  EXPECT_EQ(odd.Rects()[0], (Rect{8, 8, 5, 3}));
  odd.AddAll();
  EXPECT_EQ(odd.Rects(), (std::vector<Rect>{{0, 0, 13, 11}}));
}

// The runs within a box are the grid's runs cut to the tiles of the box:
// each set tile there exactly once, nothing outside.
TEST(DamageGrid, RunsWithinABoxAreTheSetTilesOfTheBox) {
  std::mt19937 rng(7);
  for (const auto& s : {std::pair{417, 449}, std::pair{1030, 17}, std::pair{13, 11}}) {
    for (int round = 0; round < 40; ++round) {
      DamageGrid g(s.first, s.second);
      std::uniform_int_distribution<int> x(-20, s.first + 20), y(-20, s.second + 20), len(0, 200);
      for (int i = 0; i < round % 6; ++i) {
        const int x0 = x(rng), y0 = y(rng);
        g.Add(x0, y0, x0 + len(rng), y0 + len(rng));
      }
      if (round == 39) g.AddAll();
      const int bx = x(rng), by = y(rng), bw = len(rng), bh = len(rng);
      SCOPED_TRACE(testing::Message() << s.first << "x" << s.second << " round " << round << " box " << bx << ","
                                      << by << " " << bw << "x" << bh);
      std::vector<int> hits(static_cast<size_t>(g.Cols()) * g.Rows(), 0);
      g.ForEachRunWithin(bx, by, bx + bw, by + bh, [&](const Rect& r) {
        ASSERT_GT(r.w, 0);
        ASSERT_GT(r.h, 0);
        for (int ty = r.y; ty < r.y + r.h; ty += DamageGrid::kTile)
          for (int tx = r.x; tx < r.x + r.w; tx += DamageGrid::kTile)
            ++hits[static_cast<size_t>(ty / DamageGrid::kTile) * g.Cols() + tx / DamageGrid::kTile];
      });
      for (int r = 0; r < g.Rows(); ++r) {
        for (int c = 0; c < g.Cols(); ++c) {
          // A tile holds a pixel of the box that lies in the picture.
          const int x0 = std::max(bx, 0), y0 = std::max(by, 0);
          const int x1 = std::min(bx + bw, g.Width()), y1 = std::min(by + bh, g.Height());
          const bool inBox = x0 < x1 && y0 < y1 && (c + 1) * DamageGrid::kTile > x0 && c * DamageGrid::kTile < x1 &&
                             (r + 1) * DamageGrid::kTile > y0 && r * DamageGrid::kTile < y1;
          ASSERT_EQ(hits[static_cast<size_t>(r) * g.Cols() + c], inBox && g.TileSet(c, r) ? 1 : 0)
              << "tile " << c << "," << r;
        }
      }
    }
  }
}

}  // namespace
}  // namespace plat
