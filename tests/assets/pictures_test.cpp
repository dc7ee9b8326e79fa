// The embedded pictures: sizes and layouts, the mask rule of every sprite,
// and the tile strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "assets/embedded.h"
#include "assets/pictures.h"
#include "assets/sprite_cells.h"
#include "platform/png/png_io.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

struct Size {
  const char* name;
  int w, h;
};

TEST(Pictures, EveryControlHasItsPictureAtItsSize) {
  const Size sizes[] = {
      {"BtHikei1", 417, 449},  {"BtHikei2", 417, 449},     {"BtHikei3", 417, 449},     {"BtHikei4", 417, 449},
      {"BtHikei5", 417, 449},  {"BtHikei6", 417, 449},     {"BtHikei7", 417, 449},     {"BtHikei8", 417, 449},
      {"BtHikei9", 417, 449},  {"BtHikei10", 417, 449},    {"Kyara", 160, 120},        {"KyaraK", 160, 120},
      {"Maho9Pic", 320, 160},  {"MainF.Hikei", 360, 40},   {"SkyF.Hikei", 360, 40},    {"World", 200, 150},
      {"MainF.World", 200, 150}, {"SkyF.World", 200, 150}, {"MatiF.Hikei0", 400, 40},  {"MatiF.Hikei1", 400, 40},
      {"MatiF.Hikei2", 440, 40}, {"MatiF.Hikei3", 440, 40}, {"MatiF.Hikei4", 440, 40}, {"DangF.Hikei0", 160, 40},
      {"DangF.Hikei1", 320, 40}, {"DangF.Hikei2", 400, 40}, {"DangF.Hikei5", 400, 40}, {"DangF.Hikei6", 240, 40},
      {"DangF.Hikei7", 240, 40}, {"TekiBit", 200, 200},    {"TekiBitK", 200, 200},     {"BossPic", 240, 80},
      {"PTamaPic", 20, 20},    {"TTamaPic", 20, 60},       {"ItemPic", 80, 40},        {"Syogai", 120, 40},
      {"SyogaiK", 120, 40},    {"BashiPic", 40, 20},       {"Title", 523, 313},
  };
  for (const Size& s : sizes) {
    const plat::Image& img = assets::Picture(s.name);
    EXPECT_EQ(img.width, s.w) << s.name;
    EXPECT_EQ(img.height, s.h) << s.name;
    EXPECT_EQ(img.pixels.size(), static_cast<size_t>(s.w) * s.h) << s.name;
  }
  // Aliases are the very same picture, not a copy that could drift.
  EXPECT_EQ(&assets::Picture("SkyF.Hikei"), &assets::Picture("MainF.Hikei"));
  EXPECT_EQ(&assets::Picture("DangF.Hikei7"), &assets::Picture("DangF.Hikei6"));
}

// Pictures decoded ahead, asked for from several threads at once: whether
// every caller got the very picture that is kept, and it is its bytes
// decoded.
bool DecodedAheadAreTheirBytesAndShared() {
  const char* names[] = {"Title", "TekiBit", "Kyara", "World"};
  assets::DecodeAhead({"Title", "TekiBit", "NoSuchPicture", "Title"});
  assets::DecodeAhead({"Kyara", "World", "TekiBit"});
  std::vector<std::vector<const plat::Image*>> got(4);
  std::vector<std::thread> threads;
  for (auto& g : got)
    threads.emplace_back([&g, &names] {
      for (const char* n : names) g.push_back(assets::SharedPicture(n).get());
    });
  for (auto& t : threads) t.join();
  bool ok = true;
  for (size_t i = 0; i < std::size(names); ++i) {
    const plat::Image* kept = &assets::Picture(names[i]);
    for (const auto& g : got) ok = ok && g[i] == kept;
    const assets::detail::Embedded* e = assets::detail::kEmbedded;
    while (e->name != nullptr && std::string(e->name) != names[i]) ++e;
    png_io::Pixels p;
    ok = ok && e->name != nullptr && png_io::Decode(e->bytes, e->size, p);
    ok = ok && kept->width == p.width && kept->height == p.height && kept->pixels == p.data;
  }
  return ok;
}

// In a process of its own, where nothing is decoded yet.
TEST(Pictures, PicturesDecodedAheadAreTheirBytesDecodedAndShared) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(DecodedAheadAreTheirBytesAndShared() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Starts decoding every picture ahead and ends the program at once, while
// the decoding goes on: the store is destroyed under the running thread.
[[noreturn]] void DecodeAheadAndEnd() {
  assets::DecodeAhead({"Title", "BtHikei1", "BtHikei2", "BtHikei3", "MainF.Hikei", "World", "Kyara", "KyaraK",
                       "TekiBit", "TekiBitK", "BossPic", "Maho9Pic", "MatiF.Hikei0", "DangF.Hikei2"});
  std::exit(0);
}

// In a process of its own: a program may end while pictures are decoded
// ahead (with the address sanitizer, a read of the destroyed store fails it).
TEST(Pictures, AProgramMayEndWhilePicturesAreDecodedAhead) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DecodeAheadAndEnd(), ::testing::ExitedWithCode(0), "");
}

TEST(Pictures, UnknownNameGivesAnEmptyImage) {
  for (const char* name : {"", "Kyara ", "kyara", "DangF.Hikei3", "BtHikei11", "MatiF.Hikei5"}) {
    const plat::Image& img = assets::Picture(name);
    EXPECT_TRUE(img.Empty()) << name;
    EXPECT_TRUE(img.pixels.empty()) << name;
  }
}

// The rule MaskedSprite relies on: outside the shape the picture is pure
// white and the mask pure black; inside, the mask is pure white.
TEST(Pictures, EverySpriteCellFollowsTheMaskRule) {
  for (const assets::SpriteCell& c : assets::SpriteCells()) {
    const plat::Image& pic = assets::Picture(c.picture);
    const plat::Image& mask = assets::Picture(c.mask);
    ASSERT_FALSE(pic.Empty()) << c.what;
    ASSERT_LE(c.x + c.w, pic.width) << c.what;
    ASSERT_LE(c.y + c.h, pic.height) << c.what;
    ASSERT_LE(c.mx + c.w, mask.width) << c.what;
    ASSERT_LE(c.my + c.h, mask.height) << c.what;
    int shape = 0, bad_mask = 0, bad_outside = 0, coloured = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        uint32_t m = mask.At(c.mx + x, c.my + y), p = pic.At(c.x + x, c.y + y);
        if (m != kWhite && m != kBlack) ++bad_mask;
        if (m == kWhite) ++shape;
        if (m == kBlack && p != kWhite) ++bad_outside;
        if (m == kWhite && p != kWhite) ++coloured;
      }
    EXPECT_EQ(bad_mask, 0) << c.what << ": mask pixels neither white nor black";
    EXPECT_EQ(bad_outside, 0) << c.what << ": picture not white outside the shape";
    // A real drawing: a shape of some size, mostly coloured, not the full box.
    EXPECT_GT(shape, c.w * c.h / 8) << c.what;
    EXPECT_LT(shape, c.w * c.h) << c.what;
    EXPECT_GT(coloured, shape / 2) << c.what;
  }
}

// Drawing mask with OR and then picture with AND over a busy background
// leaves every pixel outside the shape as it was.
TEST(Pictures, MaskedDrawingLeavesTheBackgroundOutsideTheShape) {
  for (const assets::SpriteCell& c : assets::SpriteCells()) {
    const plat::Image& pic = assets::Picture(c.picture);
    const plat::Image& mask = assets::Picture(c.mask);
    int changed_outside = 0, wrong_inside = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        uint32_t bg = (static_cast<uint32_t>(x * 2654435761u) ^ static_cast<uint32_t>(y * 40503u)) & 0xFFFFFF;
        uint32_t m = mask.At(c.mx + x, c.my + y), p = pic.At(c.x + x, c.y + y);
        uint32_t out = (bg | m) & p;
        if (m == kBlack && out != bg) ++changed_outside;
        if (m == kWhite && out != p) ++wrong_inside;
      }
    EXPECT_EQ(changed_outside, 0) << c.what;
    EXPECT_EQ(wrong_inside, 0) << c.what;
  }
}

// All enemy shots share one mask, so each must stay inside that outline.
TEST(Pictures, EnemyShotsFillTheSharedOutline) {
  const plat::Image& t = assets::Picture("TTamaPic");
  for (int row : {0, 1, 2, 3, 5})
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        bool in_shape = t.At(10 + x, y) == kWhite;
        if (!in_shape) EXPECT_EQ(t.At(x, 10 * row + y), kWhite) << "shot " << row << " at " << x << "," << y;
        else EXPECT_NE(t.At(x, 10 * row + y), kWhite) << "shot " << row << " at " << x << "," << y;
      }
}

// The battle takes an enemy's whole 40 by 40 cell for contact, so each
// drawing spans its cell along its longer side and the kinds that appear in
// battles come near its edges along the other too.
TEST(Pictures, EnemiesFillTheirCells) {
  const plat::Image& mask = assets::Picture("TekiBitK");
  for (int k = 1; k <= 24; ++k) {
    const int cx = 40 * ((k - 1) % 5), cy = 40 * ((k - 1) / 5);
    int x0 = 40, y0 = 40, x1 = -1, y1 = -1;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (mask.At(cx + x, cy + y) == kWhite)
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    EXPECT_EQ(std::max(w, h), 40) << "kind " << k;
    if (k <= 15) {
      EXPECT_GE(std::min(w, h), 32) << "kind " << k;
    }
  }
}

// The staff roll dims the title by an AND with grey 75, which keeps only some
// bits of each channel: the title's colours are chosen so that the dimmed
// picture is a darker title, its light and dark parts where they were, not
// bands of other colours.
TEST(Pictures, TheDimmedTitleIsADarkerTitle) {
  const plat::Image& t = assets::Picture("Title");
  auto luma = [](uint32_t c) {
    return 0.2126 * (c >> 16 & 255) + 0.7152 * (c >> 8 & 255) + 0.0722 * (c & 255);
  };
  // Sampled pairs of clearly different brightness mostly keep their order
  // when dimmed (the hues dim a little differently, so not all of them).
  std::vector<std::pair<double, double>> pairs;  // (full, dimmed) luminance
  int inverted = 0, compared = 0;
  for (int y = 0; y < t.height; y += 3)
    for (int x = 0; x < t.width; x += 3) {
      const uint32_t c = t.At(x, y), d = c & 0x4B4B4B;
      pairs.push_back({luma(c), luma(d)});
      EXPECT_LE(luma(d), luma(c));
    }
  for (size_t i = 0; i + 7 < pairs.size(); i += 5)
    for (size_t j = i + 1; j < i + 8; ++j) {
      if (std::abs(pairs[i].first - pairs[j].first) < 40) continue;
      ++compared;
      inverted += (pairs[i].first - pairs[j].first) * (pairs[i].second - pairs[j].second) < 0;
    }
  ASSERT_GT(compared, 1000);
  EXPECT_LT(inverted, compared / 10) << inverted << " of " << compared << " pairs turn over when dimmed";
}

// Sprites of different things must look different: no two cells equal.
TEST(Pictures, SpritesAreDistinct) {
  std::set<std::vector<uint32_t>> seen;
  for (const assets::SpriteCell& c : assets::SpriteCells()) {
    const plat::Image& pic = assets::Picture(c.picture);
    std::vector<uint32_t> px;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) px.push_back(pic.At(c.x + x, c.y + y));
    EXPECT_TRUE(seen.insert(px).second) << c.what << " repeats another sprite";
  }
}

// Tile strips: every drawn tile is opaque (no white hole where the view
// would show a white box) and differs from the others of its strip, except
// where two codes are meant to look alike.
TEST(Pictures, TilesAreOpaqueAndDistinct) {
  struct Strip {
    const char* name;
    int drawn;  // tiles the views draw
  };
  for (Strip s : {Strip{"MainF.Hikei", 9}, {"MatiF.Hikei0", 10}, {"MatiF.Hikei1", 10}, {"MatiF.Hikei3", 10},
                  {"MatiF.Hikei4", 10}, {"DangF.Hikei0", 4}, {"DangF.Hikei1", 8}, {"DangF.Hikei2", 10},
                  {"DangF.Hikei5", 10}, {"DangF.Hikei6", 6}}) {
    const plat::Image& img = assets::Picture(s.name);
    ASSERT_GE(img.width / 40, s.drawn) << s.name;
    std::vector<std::vector<uint32_t>> tiles;
    for (int t = 0; t < s.drawn; ++t) {
      std::vector<uint32_t> px;
      int white = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
          px.push_back(img.At(40 * t + x, y));
          white += img.At(40 * t + x, y) == kWhite;
        }
      EXPECT_LT(white, 40 * 40 / 4) << s.name << " tile " << t;
      tiles.push_back(px);
    }
    for (int a = 0; a < s.drawn; ++a)
      for (int b = a + 1; b < s.drawn; ++b) EXPECT_NE(tiles[a], tiles[b]) << s.name << " tiles " << a << " and " << b;
  }
}

// Water and mountains must read as different from the walkable grass: their
// average colours lie far apart.
TEST(Pictures, WorldTilesReadApart) {
  const plat::Image& w = assets::Picture("MainF.Hikei");
  auto mean = [&](int t) {
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        uint32_t c = w.At(40 * t + x, y);
        r += (c >> 16) & 255;
        g += (c >> 8) & 255;
        b += c & 255;
      }
    return std::array<long, 3>{r / 1600, g / 1600, b / 1600};
  };
  auto far = [&](int a, int b) {
    auto x = mean(a), y = mean(b);
    return std::abs(x[0] - y[0]) + std::abs(x[1] - y[1]) + std::abs(x[2] - y[2]);
  };
  EXPECT_GT(far(0, 1), 120) << "grass and water";
  EXPECT_GT(far(0, 2), 60) << "grass and mountain";
  EXPECT_GT(far(4, 5), 40) << "sand and desert";
}

// Repeating tiles must not show a seam: the step across a tile's edge is no
// larger than the steps inside it.
TEST(Pictures, GroundTilesTileSeamlessly) {
  struct Ground {
    const char* strip;
    int tile;
  };
  for (Ground g : {Ground{"MainF.Hikei", 0}, {"MainF.Hikei", 1}, {"MainF.Hikei", 4}, {"MainF.Hikei", 5},
                   {"MatiF.Hikei0", 0}, {"MatiF.Hikei0", 9}, {"DangF.Hikei6", 2}, {"DangF.Hikei2", 1}}) {
    const plat::Image& img = assets::Picture(g.strip);
    auto px = [&](int x, int y) { return img.At(40 * g.tile + x, y); };
    auto step = [](uint32_t a, uint32_t b) {
      int d = 0;
      for (int s = 0; s < 24; s += 8) d += std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255));
      return d;
    };
    long edge = 0, inner = 0;
    for (int i = 0; i < 40; ++i) {
      edge += step(px(39, i), px(0, i)) + step(px(i, 39), px(i, 0));
      inner += step(px(19, i), px(20, i)) + step(px(i, 19), px(i, 20));
    }
    EXPECT_LE(edge, inner * 2 + 400) << g.strip << " tile " << g.tile;
  }
}

}  // namespace
