// The play clock of the clock window: one second per tick at most, only when
// the system clock is more than a second past the reference time, carried
// across midnight, stopping at 9:6:7.
#include <gtest/gtest.h>

#include <fstream>

#include "frame/music_player.h"
#include "frame/play_clock.h"
#include "frame_fixture.h"
#include "platform/clock.h"

namespace {

using frame_test::FrameFixture;

class PlayClock : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    Desktop();
  }
  game::TimeFWindow& clock = game::TimeF();
};

TEST(PlayTimeText, HoursMinutesSecondsWithoutLeadingZeros) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{0, "0:0:0"}, {1, "0:0:1"}, {59, "0:0:59"}, {60, "0:1:0"}, {125, "0:2:5"},
               {3599, "0:59:59"}, {3600, "1:0:0"}, {3661, "1:1:1"}, {32767, "9:6:7"}};
  for (const auto& c : cases) EXPECT_EQ(game::FormatPlayTime(c.seconds), c.text) << c.seconds;
}

TEST_F(PlayClock, ATickExactlyOneSecondPastTheReferenceCountsNothing) {
  clock.Load();
  EXPECT_EQ(clock.Caption(), "36000");
  EXPECT_TRUE(clock.Timer1.Enabled());
  EXPECT_FALSE(clock.Timer2.Enabled()) << "the music loop timer is switched on by the start-up";
  const struct {
    double atMs;
    int seconds;
    const char* text;
    const char* reference;
  } ticks[] = {
      {1000, 0, "", "36000"},      // exactly 1 s past: nothing
      {1500, 1, "0:0:1", "36001"}, // the first counted second
      {2000, 1, "0:0:1", "36001"}, // 0.5 s past the new reference
      {2001, 1, "0:0:1", "36001"}, // exactly 1 s past again (float step 1/256 s)
      {2500, 2, "0:0:2", "36002"},
  };
  for (const auto& t : ticks) {
    SleepTo(t.atMs);
    clock.PlayClockTick();
    EXPECT_EQ(game::G.PlaySeconds, t.seconds) << t.atMs;
    EXPECT_EQ(game::G.PlayTimeText, t.text) << t.atMs;
    EXPECT_EQ(clock.Caption(), t.reference) << t.atMs;
  }
}

TEST_F(PlayClock, CountsAtMostOneSecondPerTick) {
  clock.Load();
  plat::Wait(10);  // a handler that holds the game still: no tick comes
  plat::Pump();    // one tick
  EXPECT_EQ(game::G.PlaySeconds, 1);
  // The reference lags behind the clock: each later tick counts one second.
  plat::WaitPumping(3.05);
  EXPECT_EQ(game::G.PlaySeconds, 4);
  EXPECT_EQ(game::G.PlayTimeText, "0:0:4");
}

TEST_F(PlayClock, TheSecondThatCompletesAnHour) {
  clock.Load();
  game::G.PlaySeconds = 3599;
  SleepTo(1500);
  clock.PlayClockTick();
  EXPECT_EQ(game::G.PlaySeconds, 3600);
  EXPECT_EQ(game::G.PlayTimeText, "1:0:0");
}

TEST_F(PlayClock, ALoadedPlayTimeGoesOnWithTheOldTextUntilTheNextSecond) {
  clock.Load();
  SleepTo(1500);
  clock.PlayClockTick();
  ASSERT_EQ(game::G.PlayTimeText, "0:0:1");
  game::G.PlaySeconds = 500;  // a load replaces the play time
  SleepTo(2000);
  clock.PlayClockTick();      // nothing counted
  EXPECT_EQ(game::G.PlayTimeText, "0:0:1");
  SleepTo(2600);
  clock.PlayClockTick();
  EXPECT_EQ(game::G.PlaySeconds, 501);
  EXPECT_EQ(game::G.PlayTimeText, "0:8:21");
  // A second load of the clock window finds it loaded and changes nothing.
  const std::string reference = clock.Caption();
  clock.Load();
  EXPECT_EQ(clock.Caption(), reference);
}

TEST_F(PlayClock, StopsAtTheSixteenBitCeiling) {
  clock.Load();
  game::G.PlaySeconds = game::kPlaySecondsCeiling - 1;
  SleepTo(1500);
  clock.PlayClockTick();
  EXPECT_EQ(game::G.PlaySeconds, 32767);
  EXPECT_EQ(game::G.PlayTimeText, "9:6:7");
  SleepTo(2600);
  clock.PlayClockTick();  // no overflow: it stays at 9:6:7, the reference goes on
  EXPECT_EQ(game::G.PlaySeconds, 32767);
  EXPECT_EQ(game::G.PlayTimeText, "9:6:7");
  EXPECT_EQ(clock.Caption(), "36002");
}

TEST_F(PlayClock, MidnightLosesNoCountedSecond) {
  Desktop(86398);  // 23:59:58
  clock.Load();
  ASSERT_EQ(clock.Caption(), "86398");
  const struct {
    double atMs;
    int seconds;
    const char* reference;
  } ticks[] = {
      {1500, 1, "86399"},  // 23:59:59.5
      {2500, 2, "0"},      // 00:00:00.5: the clock fell back to 0, the second counts
      {3000, 2, "0"},      // 00:00:01.0: exactly 1 s past
      {3500, 3, "1"},
      {4700, 4, "2"},
  };
  for (const auto& t : ticks) {
    SleepTo(t.atMs);
    clock.PlayClockTick();
    EXPECT_EQ(game::G.PlaySeconds, t.seconds) << t.atMs;
    EXPECT_EQ(clock.Caption(), t.reference) << t.atMs;
  }
}

// Timer2 of the clock window: a looping piece that ended starts again within
// a second, a piece played once stays ended.
TEST_F(PlayClock, TheMusicLoopTimerRestartsOnlyALoopingPiece) {
  std::ofstream(folder / "Map.mid") << "MThd";
  std::ofstream(folder / "LvUp.mid") << "MThd";
  clock.Load();
  clock.Timer2.SetEnabled(true);
  const struct {
    const char* file;
    uint8_t loop;
    int replays;
  } cases[] = {{"Map.mid", 1, 1}, {"LvUp.mid", 0, 0}};
  for (const auto& c : cases) {
    game::PlayMusic(plat::files::PathOf(c.file), c.loop);
    plat::WaitPumping(1.5);
    const int plays = audio.Count("Play");
    audio.log.EndPiece();
    plat::WaitPumping(1.0);
    EXPECT_EQ(audio.Count("Play") - plays, c.replays) << c.file;
    EXPECT_EQ(audio.log.OpenPiece(), plat::files::PathOf(c.file));
  }
}

}  // namespace
