// The start-up run through the headless driver in virtual time: the grey
// fade, the jingle, the maker's text, the caption, the hand-over to the bar.
#include <gtest/gtest.h>

#include <sstream>

#include "frame/bar.h"
#include "frame/play_clock.h"
#include "frame/start_up.h"
#include "frame/title.h"
#include "frame_fixture.h"
#include "platform/headless/driver.h"

namespace {

using frame_test::FrameFixture;

struct Change {
  double ms;
  uint32_t value;
};

class StartUp : public FrameFixture {
 protected:
  // Samples the desktop every millisecond of virtual time up to `seconds`
  // and keeps the moments at which the watched values changed.
  void RunSampled(double seconds) {
    std::ostringstream script;
    for (int ms = 0; ms < seconds * 1000; ++ms) script << "wait 0.001\ndump /dev/null\n";
    std::istringstream in(script.str());
    std::string error;
    ASSERT_TRUE(driver.Parse(in, error)) << error;
    driver.dumpHook = [this] {
      Sample();
      return std::string("null");
    };
    code = driver.Run(game::RunStartUp);
  }
  void Sample() {
    game::JingleWindow& j = game::Jingle();
    const double now = plat::CurrentBackend().NowMs();
    const auto note = [now](std::vector<Change>& v, uint32_t value) {
      if (v.empty() || v.back().value != value) v.push_back({now, value});
    };
    if (!j.Visible()) {
      if (hiddenMs < 0 && !grey.empty()) hiddenMs = now;
      return;
    }
    note(grey, j.Pic.surface.BackColor());
    if (j.Pic.surface.foreColor != 0) note(text, j.Pic.surface.foreColor);
    if (labelMs < 0 && j.Label1.visible) labelMs = now;
    // Five seconds in, the jingle reaches its end: played once, it must stay ended.
    if (now >= 5000 && !ended) {
      audio.log.EndPiece();
      ended = true;
    }
    if (text.size() == 18 && blueAtEnd < 0) blueAtEnd = BluePixels();
  }
  int BluePixels() const {
    const plat::Surface& s = game::Jingle().Pic.surface;
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) n += s.Pixel(x, y) == plat::Rgb(0, 0, 255);
    return n;
  }
  double JingleStartMs() const {
    double at = -1;
    int files = 0;
    for (size_t i = 0; i < audio.entries.size(); ++i) {
      if (audio.entries[i].what.find("Jingle.mid") == std::string::npos) continue;
      ++files;
      for (size_t k = i; k < audio.entries.size(); ++k)
        if (audio.entries[k].what == "Play") {
          at = audio.entries[k].ms;
          EXPECT_EQ(audio.entries[k].loop, 0) << "the jingle plays once";
          break;
        }
    }
    EXPECT_EQ(files, 1) << "the jingle is started once";
    return at;
  }

  plat::Driver driver;
  int code = -1;
  std::vector<Change> grey, text;
  double labelMs = -1, hiddenMs = -1;
  bool ended = false;
  int blueAtEnd = -1;
};

TEST_F(StartUp, FollowsItsTimelineAndHandsOverToTheBar) {
  CopyFromGame("Jingle.mid");
  RunSampled(14.5);
  ASSERT_EQ(code, 0) << driver.message;

  // 16 grey steps, black to white, 0.1 s apart (plus at most one picture's pacing).
  ASSERT_EQ(grey.size(), 16u);
  for (size_t i = 0; i < grey.size(); ++i) {
    const int g = 17 * static_cast<int>(i);
    EXPECT_EQ(grey[i].value, plat::Rgb(g, g, g)) << "step " << i;
    if (i > 0) {
      EXPECT_GE(grey[i].ms - grey[i - 1].ms, 99) << "step " << i;
      EXPECT_LE(grey[i].ms - grey[i - 1].ms, 120) << "step " << i;
    }
  }

  // The jingle: after the last grey step's wait, once, with loop 0, never replayed.
  const double t0 = JingleStartMs();
  EXPECT_GE(t0, grey.back().ms + 99);
  // Ended five seconds in, a piece played once is not restarted by the loop
  // timer: no Play comes until the title names its own piece.
  EXPECT_TRUE(ended);
  bool afterJingle = false;
  int replays = 0;
  for (const auto& e : audio.entries) {
    if (e.what.rfind("FileName", 0) == 0) afterJingle = e.what.find("Jingle.mid") != std::string::npos;
    else if (afterJingle && e.what == "Play" && e.ms > t0) ++replays;
  }
  EXPECT_EQ(replays, 0);

  // 18 colour steps from white to pure blue, 0.3 s apart, from the jingle's start.
  ASSERT_EQ(text.size(), 18u);
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = 255 - 15 * static_cast<int>(i);
    EXPECT_EQ(text[i].value, plat::Rgb(c, c, 255)) << "step " << i;
    if (i > 0) {
      EXPECT_GE(text[i].ms - text[i - 1].ms, 299) << "step " << i;
      EXPECT_LE(text[i].ms - text[i - 1].ms, 320) << "step " << i;
    }
  }
  EXPECT_GE(text.front().ms, t0);
  EXPECT_LE(text.front().ms, t0 + 20);
  EXPECT_GT(blueAtEnd, 500) << "the maker's text is printed in pure blue";

  // The caption more than 8.5 s after the jingle's start, the window hidden 3 s later.
  ASSERT_GT(labelMs, 0);
  EXPECT_GT(labelMs - t0, 8500);
  EXPECT_LE(labelMs - t0, 8520);
  ASSERT_GT(hiddenMs, 0);
  EXPECT_GE(hiddenMs - labelMs, 2999);
  EXPECT_LE(hiddenMs - labelMs, 3020);

  // Jingle stays loaded and hidden; it was centred; the bar is at the left
  // edge with its top three bar-heights above the bottom of the desktop.
  const game::JingleWindow& j = game::Jingle();
  EXPECT_TRUE(j.Loaded());
  EXPECT_FALSE(j.Visible());
  EXPECT_EQ(j.Left(), (plat::ScreenWidth() - j.OuterWidth()) / 2);
  EXPECT_EQ(j.Top(), (plat::ScreenHeight() - j.OuterHeight()) / 2);
  const game::EndFWindow& bar = game::EndF();
  EXPECT_TRUE(bar.Visible());
  EXPECT_EQ(bar.Left(), 0);
  EXPECT_EQ(bar.Top(), plat::ScreenHeight() - 3 * bar.OuterHeight());
  EXPECT_EQ(bar.Top(), 528);
  // The title takes over, over the bar.
  EXPECT_TRUE(game::Title().Visible());
  EXPECT_TRUE(game::Title().Active());

  // What the start-up set up on the way.
  EXPECT_TRUE(game::TimeF().Loaded());
  EXPECT_TRUE(game::TimeF().Timer1.Enabled());
  EXPECT_TRUE(game::TimeF().Timer2.Enabled());
  EXPECT_EQ(game::HelpFile(), plat::files::PathOf("Lorvanik.txt"));
  EXPECT_EQ(game::G.MusicJingle, plat::files::PathOf("Jingle.mid"));
  EXPECT_EQ(game::G.MusicOpening, plat::files::PathOf("Opening.mid"));
  EXPECT_EQ(game::G.MusicVictory, plat::files::PathOf("TTaosita.mid"));
  EXPECT_EQ(game::G.MusicTown, plat::files::PathOf("Matims1.mid"));
  EXPECT_EQ(game::G.MusicEnding, plat::files::PathOf("Ending.mid"));
  // The waits without pumping deliver no clock tick: far fewer than the
  // 14 seconds that passed are counted.
  EXPECT_GE(game::G.PlaySeconds, 5);
  EXPECT_LE(game::G.PlaySeconds, 10);
}

TEST_F(StartUp, AMissingJingleIsSilentAndTheTimelineHolds) {
  RunSampled(14.5);
  ASSERT_EQ(code, 0) << driver.message;
  EXPECT_EQ(audio.log.OpenPiece(), "");
  EXPECT_EQ(grey.size(), 16u);
  EXPECT_EQ(text.size(), 18u);
  EXPECT_TRUE(plat::MsgLog().empty()) << "a missing piece is not reported";
  EXPECT_TRUE(game::EndF().Visible());
  EXPECT_TRUE(game::Title().Visible());
}

}  // namespace
