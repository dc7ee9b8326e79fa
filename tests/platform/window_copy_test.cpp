// The window presenter's pure parts: a changed desktop rectangle copied into
// a window image at the placement's integer factor (checked pixel for pixel
// against the placement's own mapping, with nothing written outside), and
// whether a look at the display's input calls for a pump.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/forms.h"
#include "platform/sdl/window_copy.h"

using namespace plat;

namespace {

constexpr uint32_t kUntouched = 0xdeadbeef;

struct Case {
  const char* name;
  int imgW, imgH;  // the window image
  Rect changed;    // desktop pixels
};

// Every image pixel: inside the copied part the desktop pixel the placement
// maps it from, elsewhere untouched.
void ExpectCopied(const Case& c, const std::vector<uint32_t>& desk, int pad) {
  const DesktopPlacement p = PlaceDesktop(c.imgW, c.imgH);
  ASSERT_GE(p.factor, 1) << c.name;
  const int pitch = c.imgW + pad;
  std::vector<uint32_t> img(static_cast<size_t>(pitch) * c.imgH, kUntouched);
  const ScaledRect s = PlaceRect(c.changed, p, kDesktopWidth, kDesktopHeight, c.imgW, c.imgH);
  CopyScaled(desk.data(), kDesktopWidth, img.data(), pitch, s, p.factor);

  // The part copied is the changed rectangle clipped to the desktop and to
  // the whole desktop pixels the image holds.
  const Rect want = ClipTo(ClipTo(c.changed, kDesktopWidth, kDesktopHeight), (c.imgW - p.x) / p.factor,
                           (c.imgH - p.y) / p.factor);
  if (IsEmpty(want)) {
    EXPECT_TRUE(IsEmpty(s.from)) << c.name;
  } else {
    EXPECT_EQ(s.from, want) << c.name;
    EXPECT_EQ(s.to, (Rect{p.x + want.x * p.factor, p.y + want.y * p.factor, want.w * p.factor, want.h * p.factor}))
        << c.name;
  }
  int wrong = 0;
  for (int y = 0; y < c.imgH; ++y)
    for (int x = 0; x < pitch; ++x) {
      const int dx = x - p.x, dy = y - p.y;
      const bool inside = x < c.imgW && dx >= 0 && dy >= 0 && dx / p.factor >= want.x &&
                          dx / p.factor < want.x + want.w && dy / p.factor >= want.y && dy / p.factor < want.y + want.h;
      const uint32_t expect =
          inside ? desk[static_cast<size_t>(dy / p.factor) * kDesktopWidth + dx / p.factor] : kUntouched;
      if (img[static_cast<size_t>(y) * pitch + x] != expect && ++wrong <= 3)
        ADD_FAILURE() << c.name << ": image pixel (" << x << ", " << y << ")";
    }
  EXPECT_EQ(wrong, 0) << c.name;
}

TEST(WindowCopy, AChangedRectangleLandsScaledAtItsPlaceAndNothingElseIsWritten) {
  std::mt19937 rng(7);
  std::vector<uint32_t> desk(static_cast<size_t>(kDesktopWidth) * kDesktopHeight);
  for (uint32_t& px : desk) px = rng() & 0xffffff;
  const Case cases[] = {
      {"the whole desktop, factor 1", 800, 600, {0, 0, 800, 600}},
      {"a part, factor 1 centred with borders", 1000, 700, {123, 45, 67, 89}},
      {"a part, factor 2", 1600, 1200, {17, 31, 40, 9}},
      {"the whole desktop, factor 2 with odd borders", 1651, 1263, {0, 0, 800, 600}},
      {"a part, factor 3", 2400, 1800, {790, 590, 10, 10}},
      {"past the desktop's far edges", 1600, 1200, {780, 590, 100, 100}},
      {"before the desktop's near edges", 1600, 1200, {-20, -7, 30, 12}},
      {"wholly outside the desktop", 1600, 1200, {800, 0, 5, 5}},
      {"empty", 1600, 1200, {100, 100, 0, 7}},
  };
  for (const Case& c : cases) ExpectCopied(c, desk, 0);
  // Rows of the image longer than its width (an X image's pitch).
  ExpectCopied({"a padded image", 1600, 1200, {5, 5, 300, 200}}, desk, 6);
}

// An image narrower than its placement (made before the window grew): only
// the desktop pixels whose squares fit are copied.
TEST(WindowCopy, AnImageSmallerThanThePlacementTakesOnlyWholePixelsThatFit) {
  DesktopPlacement p;
  p.factor = 2;
  p.x = 3;
  p.y = 1;
  const ScaledRect s = PlaceRect({0, 0, 800, 600}, p, 800, 600, 10, 8);
  EXPECT_EQ(s.from, (Rect{0, 0, 3, 3}));  // (10-3)/2 = 3 columns, (8-1)/2 = 3 rows
  EXPECT_EQ(s.to, (Rect{3, 1, 6, 6}));
  std::vector<uint32_t> desk(800 * 600, 0x123456), img(10 * 8, kUntouched);
  CopyScaled(desk.data(), 800, img.data(), 10, s, p.factor);
  EXPECT_EQ(img[1 * 10 + 3], 0x123456u);
  EXPECT_EQ(img[6 * 10 + 8], 0x123456u);
  EXPECT_EQ(img[7 * 10 + 9], kUntouched);  // the half square at the edges stays
  EXPECT_EQ(img[1 * 10 + 9], kUntouched);
  EXPECT_TRUE(IsEmpty(PlaceRect({0, 0, 800, 600}, p, 800, 600, 4, 2).from));  // not one square fits
}

TEST(WindowCopy, APumpRunsWhenAnyLookFindsInputOrItsOwnWorkIsDue) {
  struct Row {
    InputProbe look;
    bool pump;
  } rows[] = {
      {{}, false},
      {{.sinceLastPumpMs = kPumpAtLeastEveryMs - 1}, false},
      {{.sinceLastPumpMs = kPumpAtLeastEveryMs}, true},  // SDL's timed work
      {{.queued = true}, true},                          // SDL's own queue (timers, device events)
      {{.readQueued = true}, true},                      // read by Xlib during a reply
      {{.readable = true}, true},                        // on the connection
  };
  for (const Row& r : rows)
    EXPECT_EQ(InputMayBeWaiting(r.look), r.pump) << r.look.queued << r.look.readQueued << r.look.readable << " "
                                                 << r.look.sinceLastPumpMs;
}

}  // namespace
