// The small runtime: checked narrowing, rounding, the random generator.
#include <gtest/gtest.h>

#include "platform/vb.h"

using namespace plat;

namespace {

TEST(Vb, CheckedNarrowingRoundsHalfToEvenAndRaisesOverflow) {
  struct Case { double v; int byteResult; bool byteOk; int i16Result; bool i16Ok; };
  // Results beside a false flag are unused, since the loop then expects a throw. Rounding comes
  // before the range check: -0.4 becomes 0 and fits a byte, 255.5 ties to the even 256 and no
  // longer does, and 32767.5 ties to 32768, one past the 16-bit range.
  const Case cases[] = {
      {0, 0, true, 0, true}, {255, 255, true, 255, true}, {255.4, 255, true, 255, true},
      {255.5, 0, false, 256, true}, {256, 0, false, 256, true}, {-0.4, 0, true, 0, true},
      {-0.6, 0, false, -1, true}, {2.5, 2, true, 2, true}, {3.5, 4, true, 4, true},
      {32767.5, 0, false, 0, false}, {-32768, 0, false, -32768, true}, {-32768.6, 0, false, 0, false},
  };
  for (const Case& c : cases) {
    if (c.byteOk) EXPECT_EQ(CheckedByte(c.v), c.byteResult) << c.v;
    else EXPECT_THROW(CheckedByte(c.v), VbError) << c.v;
    if (c.i16Ok) EXPECT_EQ(CheckedInt16(c.v), c.i16Result) << c.v;
    else EXPECT_THROW(CheckedInt16(c.v), VbError) << c.v;
  }
  try {
    CheckedByte(300);
  } catch (const VbError& e) {
    EXPECT_EQ(e.number, kOverflow);
  }
}

TEST(Vb, IntFloorsAndRoundHalfEven) {
  // Int goes down, not toward zero, so -0.5 gives -1 where a plain cast would give 0.
  EXPECT_EQ(Int(-0.5), -1);
  EXPECT_EQ(Int(1.99), 1);
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
}

TEST(Vb, RandomIsSeededReproducibleAndInjectable) {
  Randomize(36000.25);
  std::vector<double> a;
  for (int i = 0; i < 100; ++i) a.push_back(Rnd());
  // Seeding again with the same value must replay the recorded hundred draws exactly.
  Randomize(36000.25);
  for (int i = 0; i < 100; ++i) {
    const double r = Rnd();
    EXPECT_EQ(r, a[static_cast<size_t>(i)]);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
  }
  Randomize(36001.5);
  EXPECT_NE(Rnd(), a[0]);
  SetRandomSource([] { return 0.25; });
  EXPECT_EQ(Rnd(), 0.25);
  // The source is shared by the whole process, so the fixed one must not outlive this test.
  SetRandomSource(nullptr);
}

}  // namespace
