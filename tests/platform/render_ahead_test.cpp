#include "platform/render_ahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A stand-in for the synthesiser: buffer k is filled with the byte k, and
// the piece has played to its end after `endAfter` buffers.
struct CountingSynth {
  int rendered = 0;
  int endAfter = 1 << 30;
  std::vector<int> goes;  // how many buffers each go rendered

  auto Renderer() {
    return [this](uint8_t* out, int bytes) {
      for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(rendered);
      ++rendered;
      return rendered >= endAfter;
    };
  }
};

// Hands out one buffer and returns the byte it holds (all of its bytes must agree).
int Serve(plat::RenderAhead& a, CountingSynth& s, bool ahead, int bytes = 8) {
  std::vector<uint8_t> out(bytes, 0xEE);
  const int before = s.rendered;
  a.Next(out.data(), bytes, ahead, s.Renderer());
  if (s.rendered != before) s.goes.push_back(s.rendered - before);
  for (uint8_t b : out) EXPECT_EQ(b, out[0]);
  return out[0];
}

TEST(RenderAhead, HandsOutTheBuffersInTheOrderTheyWereRenderedAndRendersInGoesOfItsDepth) {
  plat::RenderAhead a(4);
  CountingSynth s;
  std::vector<int> served;
  for (int i = 0; i < 10; ++i) served.push_back(Serve(a, s, true));
  EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(s.goes, (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(a.Waiting(), 2);
}

TEST(RenderAhead, WithoutAheadEachCallRendersExactlyItsOwnBuffer) {
  plat::RenderAhead a(4);
  CountingSynth s;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Serve(a, s, false), i);
    EXPECT_EQ(a.Waiting(), 0);
  }
  // Buffers already waiting are handed out before anything new is rendered,
  // whatever the call asks.
  EXPECT_EQ(Serve(a, s, true), 3);
  EXPECT_EQ(Serve(a, s, false), 4);
  EXPECT_EQ(s.goes, (std::vector<int>{1, 1, 1, 4}));
}

// The end is told with the buffer that was rendered when the piece ended, as
// if each buffer had been rendered on its own call.
TEST(RenderAhead, TheEndIsToldWhenItsBufferIsHandedOutNotWhenItIsRendered) {
  for (int endAfter : {1, 2, 3, 4, 5, 7}) {
    SCOPED_TRACE(endAfter);
    plat::RenderAhead a(4);
    CountingSynth s;
    s.endAfter = endAfter;
    EXPECT_FALSE(a.EndedAtLastBuffer());
    for (int i = 1; i <= 8; ++i) {
      Serve(a, s, true);
      EXPECT_EQ(a.EndedAtLastBuffer(), i >= endAfter) << "after buffer " << i;
    }
  }
}

TEST(RenderAhead, ClearDropsWhatWaitsAndForgetsTheEnd) {
  plat::RenderAhead a(4);
  CountingSynth s;
  s.endAfter = 1;
  Serve(a, s, true);
  EXPECT_TRUE(a.EndedAtLastBuffer());
  a.Clear();
  EXPECT_EQ(a.Waiting(), 0);
  EXPECT_FALSE(a.EndedAtLastBuffer());
  // The next buffer is a fresh render, not one of the three that waited.
  EXPECT_EQ(Serve(a, s, true), 4);
}

TEST(RenderAhead, ABufferOfAnotherLengthDropsWhatWaits) {
  plat::RenderAhead a(3);
  CountingSynth s;
  EXPECT_EQ(Serve(a, s, true, 8), 0);
  EXPECT_EQ(Serve(a, s, true, 16), 3);
  EXPECT_EQ(Serve(a, s, true, 16), 4);
  EXPECT_EQ(s.goes, (std::vector<int>{3, 3}));
  // Nothing for an empty request, and the waiting buffer stays.
  std::vector<uint8_t> none;
  a.Next(none.data(), 0, true, s.Renderer());
  EXPECT_EQ(a.Waiting(), 1);
  EXPECT_EQ(Serve(a, s, true, 16), 5);
}

}  // namespace
