#include "platform/damage.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace plat
