// Every instruction set's pixel loops give the pixels of the plain rule, at
// every width (the vector part, the tail, both) and pitch, in place or not,
// and touch nothing outside their rows.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/pixel_rows.h"

namespace {

using plat::Color;

constexpr int kPitch = 83, kRows = 6;

std::vector<Color> Noise(std::mt19937& rng) {
  std::vector<Color> v(static_cast<size_t>(kPitch) * kRows);
  for (Color& c : v) c = rng() & 0xFFFFFFu;
  return v;
}

TEST(PixelRows, EverySetGivesThePlainRuleAndStaysInsideItsRows) {
  const plat::PixelRowLoops* sets = nullptr;
  const int count = plat::PixelRowLoopSets(&sets);
  ASSERT_GE(count, 1);
  std::mt19937 rng(7);
  for (int k = 0; k < count; ++k) {
    SCOPED_TRACE(sets[k].name);
    for (int n : {0, 1, 3, 7, 8, 9, 10, 15, 16, 17, 31, 40, 63, 80}) {
      for (int rows : {1, kRows - 1}) {
        SCOPED_TRACE(testing::Message() << n << " x " << rows);
        const std::vector<Color> d0 = Noise(rng), s = Noise(rng), lo = Noise(rng), hi = Noise(rng);
        // The rule by hand; the pixels past n and below `rows` stay.
        std::vector<Color> inPlace = d0, fromS = d0;
        for (int r = 0; r < rows; ++r)
          for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(r) * kPitch + i;
            inPlace[at] = (d0[at] | lo[at]) & hi[at];
            fromS[at] = (s[at] | lo[at]) & hi[at];
          }
        std::vector<Color> d = d0;
        sets[k].orAndInPlace(d.data(), kPitch, lo.data(), kPitch, hi.data(), kPitch, n, rows);
        EXPECT_EQ(d, inPlace);
        d = d0;
        sets[k].orAnd(d.data(), kPitch, d.data(), kPitch, lo.data(), kPitch, hi.data(), kPitch, n, rows);
        EXPECT_EQ(d, inPlace) << "source is the destination";
        d = d0;
        sets[k].orAnd(d.data(), kPitch, s.data(), kPitch, lo.data(), kPitch, hi.data(), kPitch, n, rows);
        EXPECT_EQ(d, fromS);

        // The hand-over: the drawing goes over, the background comes back.
        std::vector<Color> to = d0, from = s, wantTo = d0, wantFrom = s;
        for (int r = 0; r < rows; ++r)
          for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(r) * kPitch + i;
            wantTo[at] = s[at];
            wantFrom[at] = hi[at];
          }
        sets[k].handOver(to.data(), from.data(), hi.data(), kPitch, n, rows);
        EXPECT_EQ(to, wantTo);
        EXPECT_EQ(from, wantFrom);

        // The masked fill: the colour where the mask is set, else the pixel.
        std::vector<uint8_t> mask(d0.size());
        for (uint8_t& m : mask) m = rng() % 3 == 0 ? static_cast<uint8_t>(1 + rng() % 255) : 0;
        std::vector<Color> filled = d0, wantFilled = d0;
        for (int r = 0; r < rows; ++r)
          for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(r) * kPitch + i;
            if (mask[at] != 0) wantFilled[at] = 0x123456;
          }
        sets[k].maskedFill(filled.data(), kPitch, mask.data(), kPitch, 0x123456, n, rows);
        EXPECT_EQ(filled, wantFilled);
      }
    }
  }
}

TEST(PixelRows, EachPointerStepsByItsOwnPitch) {
  // A sprite sheet 50 wide drawn into a field 83 wide: the rows of the
  // three images start at their own pitches.
  const plat::PixelRowLoops* sets = nullptr;
  const int count = plat::PixelRowLoopSets(&sets);
  std::mt19937 rng(11);
  constexpr int kSheet = 50, n = 13, rows = 4;
  std::vector<Color> lo(static_cast<size_t>(kSheet) * rows), hi(lo.size());
  for (Color& c : lo) c = rng() & 0xFFFFFFu;
  for (Color& c : hi) c = rng() & 0xFFFFFFu;
  for (int k = 0; k < count; ++k) {
    SCOPED_TRACE(sets[k].name);
    const std::vector<Color> d0 = Noise(rng);
    std::vector<Color> want = d0, d = d0;
    for (int r = 0; r < rows; ++r)
      for (int i = 0; i < n; ++i)
        want[static_cast<size_t>(r) * kPitch + 5 + i] =
            (d0[static_cast<size_t>(r) * kPitch + 5 + i] | lo[static_cast<size_t>(r) * kSheet + i]) &
            hi[static_cast<size_t>(r) * kSheet + i];
    sets[k].orAndInPlace(d.data() + 5, kPitch, lo.data(), kSheet, hi.data(), kSheet, n, rows);
    EXPECT_EQ(d, want);
  }
}

}  // namespace
