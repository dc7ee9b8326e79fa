#include "frame/prologue.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <vector>

#include "field/main_f.h"
#include "frame_windows_fixture.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace {

using game::G;
using game::Start;

// Code points of a UTF-8 text.
size_t Characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(PrologueLines, TwentyNineLinesOfStoryWith305Characters) {
  const auto& lines = game::PrologueLines();
  const std::vector<int> spacers = {3, 7, 10, 13, 15, 21, 24, 26, 30, 31, 34, 38};
  const std::vector<int> hero = {25, 27, 32, 36, 39};
  size_t characters = 0;
  int textLines = 0;
  for (int i = 0; i < game::kPrologueTitleLine; ++i) {
    const std::string& l = lines[static_cast<size_t>(i)];
    const bool spacer = std::find(spacers.begin(), spacers.end(), i) != spacers.end();
    if (i == 35) {
      EXPECT_EQ(l, "") << "L(35)";
    } else if (spacer) {
      EXPECT_EQ(l, " ") << "L(" << i << ")";
    } else {
      ++textLines;
      characters += Characters(l);
      EXPECT_LE(Characters(l), 16u) << "L(" << i << ") " << l;
      EXPECT_NE(l.find_first_not_of(' '), std::string::npos) << "L(" << i << ")";
    }
    const bool named = std::find(hero.begin(), hero.end(), i) != hero.end();
    EXPECT_EQ(l.find("Fenu") != std::string::npos, named) << "L(" << i << ") " << l;
  }
  EXPECT_EQ(textLines, 29);
  EXPECT_EQ(characters, 305u);
  EXPECT_EQ(lines[game::kPrologueTitleLine], "Parvelin");
  EXPECT_EQ(lines[41].substr(lines[41].size() - 9), "・・・");
}

// Samples the prologue from inside its pumps.
class Prologue : public frame_test::FrameWindows {
 protected:
  void TearDown() override {
    Start().Unload();
    game::MainF().Unload();
    FrameWindows::TearDown();
  }
  struct Sample {
    uint32_t tick;
    int32_t y0, y41, y42;
    bool done;
  };
  void Record() {
    frame_test::Probe().onTick = [this] {
      if (!Start().Loaded()) {
        if (!closedGeneration) closedGeneration = Start().Main.surface.Generation();
        return;
      }
      samples.push_back({plat::TickCount(), Start().Y[0], Start().Y[41], Start().Y[42], Start().PrologueDone != 0});
      for (int i = 1; i < game::kPrologueTitleLine; ++i) {
        const int32_t want = static_cast<int32_t>(plat::RoundHalfEven((th + 20.0) * i));
        if (Start().Y[static_cast<size_t>(i)] - Start().Y[0] != want) spacingOff = true;
      }
    };
  }
  void RunFor(double seconds) {
    const double end = NowMs() + seconds * 1000.0;
    plat::RunUntil([&] { return NowMs() >= end; }, seconds * 1000.0 + 60000.0);
  }
  int th = 0;
  std::vector<Sample> samples;
  bool spacingOff = false;
  uint64_t closedGeneration = 0;
};

TEST_F(Prologue, ScrollsTheStoryThenRaisesTheTitleAndWaits) {
  plat::Surface measure(10, 10);
  measure.font = plat::FontSpec{"ＭＳ Ｐ明朝", 20.25, true, false};
  th = measure.TextHeight("あ");
  measure.font.points = 50;
  const int titleTh = measure.TextHeight("あ");
  Record();
  Start().Load();  // the whole prologue runs in its load
  ASSERT_TRUE(Start().Loaded());
  EXPECT_TRUE(Start().Visible());
  EXPECT_EQ(Start().PrologueDone, game::kTrue);
  EXPECT_TRUE(Start().Label1.visible);
  EXPECT_TRUE(Start().Label2.visible);
  EXPECT_EQ(Start().Label1.caption, "Produced By Vesk");
  EXPECT_EQ(Start().Label2.caption,
            "Press [s] Key, Then Fenu" + std::string(26, ' ') + "Will Begin Venturing.");
  EXPECT_EQ(Start().Caption(), "プロローグ");
  EXPECT_FALSE(spacingOff);
  ASSERT_GT(samples.size(), 100u);
  // The first line starts at the bottom edge and rises one pixel a step.
  EXPECT_LE(samples.front().y0, 225 - 1);
  EXPECT_GT(samples.front().y0, 225 - 5);
  // The story scrolled off (99 pixels above the top) before the title moved.
  EXPECT_EQ(Start().Y[41], -100);
  for (const Sample& s : samples) {
    if (s.y42 < 225) {
      EXPECT_LT(s.y41, -99);
    }
  }
  // The title stopped with its middle a quarter of the height from the top.
  const double stop = 225 / 4.0 - titleTh / 2.0;
  EXPECT_LE(Start().Y[42], stop);
  EXPECT_GT(Start().Y[42], stop - 1);
  // No more than one step per 10 ms.
  const Sample& a = samples.front();
  const Sample& b = samples.back();
  const long steps = (a.y0 - b.y0) + (a.y42 - b.y42);
  EXPECT_LE(steps, static_cast<long>((b.tick - a.tick) / 10 + 1));
  // The final image stays: the orange title is on Main's picture.
  const plat::Image& picture = Start().Main.surface.Picture();
  ASSERT_EQ(picture.width, 473);
  int orange = 0;
  for (plat::Color c : picture.pixels) orange += c == plat::Rgb(255, 128, 0);
  EXPECT_GT(orange, 100);
  EXPECT_EQ(picture.pixels, Start().Main.surface.Screen().pixels);
  // The top of the gradient is bright blue, the bottom black.
  EXPECT_GE(Start().MainS.surface.Picture().At(2, 0), plat::Rgb(0, 0, 250));
  EXPECT_LE(Start().MainS.surface.Picture().At(2, 0), plat::Rgb(0, 0, 255));
  EXPECT_EQ(Start().MainS.surface.Picture().At(2, 224), plat::Rgb(0, 0, 0));
}

// Which keys close the prologue, when, and what follows.
struct KeyCase {
  const char* name;
  char key;
  double atSeconds;     // after the load; 0: once the title has risen
  bool fromQuestion;    // opened by the world map's load question (answer No)
  bool closes;
  bool titleRising = false;  // the key comes while the title rises
};
// Named by its case in test listings (not by its bytes).
inline void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class PrologueKeys : public Prologue, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PrologueKeys, CloseAndStartTheGameOrNot) {
  const KeyCase& c = GetParam();
  G.LoadingGame = game::kTrue;
  if (c.fromQuestion) {
    // The world map as the question leaves it: loaded, hidden, the flag set.
    game::MainF().Load();
    plat::Pump();
    game::MainF().Hide();
    G.NewGameAfterPrologue = game::kTrue;
    G.WorldPos = 0;
  }
  Record();
  if (c.atSeconds > 0) InjectAtSeconds(NowMs() / 1000.0 + c.atSeconds, c.key);
  Start().Load();
  if (c.atSeconds == 0) {
    ASSERT_EQ(Start().PrologueDone, game::kTrue);
    backend->Inject(CharKey(c.key));
  }
  RunFor(2);
  if (!c.closes) {
    EXPECT_TRUE(Start().Loaded());
    EXPECT_EQ(Start().PrologueDone, game::kTrue);  // the scroll went on to its end
    EXPECT_FALSE(game::MainF().Visible());
    return;
  }
  EXPECT_FALSE(Start().Loaded());
  ASSERT_TRUE(game::MainF().Visible());
  EXPECT_EQ(G.WorldPos, 4606);
  // The prologue of the load question starts the game with StartNewGame,
  // which clears LoadingGame; the world map's first load leaves it alone.
  EXPECT_EQ(G.LoadingGame, c.fromQuestion ? 0 : game::kTrue);
  if (c.atSeconds > 0) {
    EXPECT_FALSE(samples.back().done);  // closed before the end
    EXPECT_EQ(samples.back().y41 < -99, c.titleRising);
  }
  // Nothing was drawn on the prologue after the key.
  ASSERT_NE(closedGeneration, 0u);
  EXPECT_EQ(Start().Main.surface.Generation(), closedGeneration);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PrologueKeys,
    ::testing::Values(KeyCase{"SmallSDuringTheScroll", 's', 5, false, false},
                      KeyCase{"OtherKeyAfterTheEnd", 'a', 0, false, false},
                      KeyCase{"CapitalSDuringTheScroll", 'S', 5, false, true},
                      KeyCase{"CapitalSWhileTheTitleRises", 'S', 37.5, false, true, true},
                      KeyCase{"SmallSAfterTheEnd", 's', 0, false, true},
                      KeyCase{"CapitalSAfterTheEnd", 'S', 0, false, true},
                      KeyCase{"CapitalSDuringTheScrollFromTheQuestion", 'S', 5, true, true},
                      KeyCase{"SmallSAfterTheEndFromTheQuestion", 's', 0, true, true}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

}  // namespace
