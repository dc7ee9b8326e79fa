// Clocks and waits in virtual time, across midnight and the tick wrap.
#include "platform/clock.h"
#include "platform/present.h"
#include "platform/fixture.h"

using namespace plat;

namespace {

class Clock : public plat_test::Headless {};

TEST_F(Clock, WaitsLastTheirLengthAcrossMidnightAndTheTickWrap) {
  struct Case { double startOfDay; uint32_t tickBase; };
  const Case cases[] = {{86398.0, 1000}, {36000.0, 0xFFFFFFFFu - 1500}, {86399.5, 0xFFFFFFFFu - 200}};
  for (const Case& c : cases) {
    HeadlessBackend::Options o;
    o.startSecondsOfDay = c.startOfDay;
    o.tickBase = c.tickBase;
    Install(o);
    const float t0 = Timer();
    const uint32_t k0 = TickCount();
    double m0 = backend->NowMs();
    Wait(3.0);
    EXPECT_DOUBLE_EQ(backend->NowMs() - m0, 3000.0);
    EXPECT_NEAR(SecondsSince(t0), 3.0, 0.01);
    EXPECT_EQ(static_cast<uint32_t>(TickCount() - k0), 3000u);
    m0 = backend->NowMs();
    WaitPumping(2.0);
    EXPECT_GE(backend->NowMs() - m0, 2000.0);
    EXPECT_LT(backend->NowMs() - m0, 2001.0);
    m0 = backend->NowMs();
    WaitTicks(50);
    EXPECT_DOUBLE_EQ(backend->NowMs() - m0, 50.0);
  }
  EXPECT_LT(Timer(), 10.0f);  // the last case is past midnight
}

TEST_F(Clock, StepWaitSleepsUntilTheStepIsDueEvenAcrossTheWrap) {
  HeadlessBackend::Options o;
  o.tickBase = 0xFFFFFFFFu - 4;  // wraps 5 ms in
  Install(o);
  uint32_t step = TickCount();
  for (int i = 0; i < 5; ++i) {
    const uint32_t now = WaitForStepTick(step, 10);
    EXPECT_EQ(static_cast<uint32_t>(now - step), 10u);
    step = now;
  }
  // A step already overdue does not wait at all.
  const double m0 = backend->NowMs();
  Wait(0.05);
  EXPECT_EQ(WaitForStepTick(step, 10), TickCount());
  EXPECT_DOUBLE_EQ(backend->NowMs(), m0 + 50);
  // A first step from a "previous" tick of 0 comes at once as well.
  EXPECT_EQ(WaitForStepTick(0, 10), TickCount());
}

TEST_F(Clock, SecondsSinceWrapsAtMidnight) {
  HeadlessBackend::Options o;
  o.startSecondsOfDay = 1.0;
  Install(o);
  EXPECT_NEAR(SecondsSince(86399.0), 2.0, 1e-3);
  EXPECT_NEAR(SecondsSince(0.5), 0.5, 1e-3);
}

TEST_F(Clock, TypingPauseCostsItsLiveLength) {
  const double m0 = backend->NowMs();
  TypingPause();
  EXPECT_DOUBLE_EQ(backend->NowMs() - m0, kTypingPauseMs);
}

TEST_F(Clock, FrameLoopsArePacedAndIdlePumpsDoNotWait) {
  Form f("F", 100, 100, FrameStyle::None, "");
  PictureBox p(f, "P", 0, 0, 100, 100);
  f.Show();
  Pump();
  int frames = 0;
  FramesFor(1.0, [&] {
    ++frames;
    p.surface.FilledBox(0, 0, 10, 10, Rgb(frames & 255, 0, 0));
  });
  EXPECT_GE(frames, 58);   // about 60 pictures a second at a 16 ms frame cost
  EXPECT_LE(frames, 64);
  // Nothing new to show: a pump costs only its pump cost.
  const double m0 = backend->NowMs();
  for (int i = 0; i < 10; ++i) Pump();
  EXPECT_NEAR(backend->NowMs() - m0, 1.0, 1e-9);
}

TEST_F(Clock, WaitsPresentWhatWasDrawnBeforeThem) {
  Form f("F", 100, 100, FrameStyle::None, "");
  PictureBox p(f, "P", 0, 0, 100, 100, Rgb(0, 0, 0));
  f.Move(0, 0);
  f.Show();
  p.surface.FilledBox(0, 0, 9, 9, Rgb(255, 0, 0));
  const int before = backend->presents;
  Wait(0.5);
  EXPECT_EQ(backend->presents, before + 1);
  EXPECT_EQ(backend->LastPresented().At(5, 5), Rgb(255, 0, 0));
  Wait(0.5);   // nothing new
  EXPECT_EQ(backend->presents, before + 1);
}

}  // namespace
