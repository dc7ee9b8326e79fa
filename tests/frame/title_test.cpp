#include "frame/title.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <set>

#include "assets/pictures.h"
#include "field/main_f.h"
#include "frame/prologue.h"
#include "frame_windows_fixture.h"
#include "platform/headless/headless.h"
#include "platform/msgbox.h"
#include "state/game_state.h"

namespace {

using game::Title;

constexpr int kDimFrames = 19, kPageFrames = 78, kPages = 10;
constexpr int kAllFrames = kDimFrames + kPages * kPageFrames + kDimFrames;  // 818
// Frame numbers (1-based, in the order they reach Picture1).
constexpr int FadeInEnd(int page) { return kDimFrames + kPageFrames * (page - 1) + 31; }
constexpr int FadeOutEnd(int page) { return FadeInEnd(page) + 46; }

plat::Image AndGrey(const plat::Image& a, int grey) {
  plat::Image out = a;
  const plat::Color g = plat::Rgb(grey, grey, grey);
  for (plat::Color& c : out.pixels) c &= g;
  return out;
}

// Records every new picture of Picture1 from inside the pumps: its number,
// the virtual time it was seen and the pictures asked for.
class TitleRun : public frame_test::FrameWindows {
 protected:
  void SetUp() override {
    FrameWindows::SetUp();
    frame_test::Probe().onTick = [this] { Sample(); };
  }
  void TearDown() override {
    Title().Unload();
    game::Start().Unload();
    game::MainF().Unload();
    FrameWindows::TearDown();
  }
  // Picture1 is drawn only by the roll's copies, so its change counter
  // counts the frames exactly; the samples see most of them one by one.
  int Frames() const { return static_cast<int>(Title().Picture1.surface.Generation() - baseGeneration); }
  void Sample() {
    if (!Title().Loaded()) {
      if (!leftAt) {
        leftAt = NowMs();
        framesAtLeave = Frames();
      }
      // The prologue follows; S ends it at once, and the world map comes.
      if (endPrologue && game::Start().Loaded() && !game::Start().PrologueDone) {
        backend->Inject(CharKey('S'));
        endPrologue = false;
      }
      return;
    }
    const int f = Frames();
    if (f == frames) return;
    frames = f;
    frameTimes[frames] = NowMs();
    if (keep.count(frames)) kept[frames] = Title().Picture1.surface.Screen();
    if (frames == skipAfter) backend->Inject(CharKey('s'));
  }
  void LoadTitle() {
    loadedAt = NowMs();
    Title().Load();
    baseGeneration = Title().Picture1.surface.Generation();
  }
  void RunFor(double seconds) {
    const double end = NowMs() + seconds * 1000.0;
    plat::RunUntil([&] { return NowMs() >= end; }, seconds * 1000.0 + 60000.0);
  }
  int frames = 0, framesAtLeave = -1;
  int skipAfter = -1;  // inject s once this frame was seen
  bool endPrologue = true;
  uint64_t baseGeneration = 0;
  double loadedAt = 0, leftAt = 0;
  std::map<int, double> frameTimes;
  std::set<int> keep;
  std::map<int, plat::Image> kept;
};

TEST_F(TitleRun, WaitsThreeSecondsThenRollsTenPagesAndIgnoresOtherKeys) {
  keep = {10, kDimFrames, FadeInEnd(1), FadeOutEnd(1), kAllFrames};
  for (double s : {1.0, 10.0, 40.0}) {
    backend->InjectAt(s * 1000.0 + NowMs(), KeyDown(plat::key::Enter));
    backend->InjectAt(s * 1000.0 + NowMs() + 1, CharKey('a'));
    backend->InjectAt(s * 1000.0 + NowMs() + 2, CharKey('d'));
  }
  LoadTitle();
  RunFor(60);
  EXPECT_TRUE(Title().Loaded());
  EXPECT_TRUE(Title().Visible());
  EXPECT_EQ(Title().Caption(), "Opening  [s}キーでスキップ");
  ASSERT_EQ(Frames(), kAllFrames);
  // The first dim frame comes three seconds after the first activation.
  EXPECT_GE(frameTimes.begin()->second - loadedAt, 3000.0);
  EXPECT_LT(frameTimes.begin()->second - loadedAt, 3100.0);
  // The hold of each page is two seconds between its fade-in and fade-out.
  for (int page = 1; page <= kPages; ++page) {
    ASSERT_TRUE(frameTimes.count(FadeInEnd(page)));
    const auto next = frameTimes.upper_bound(FadeInEnd(page));
    const double hold = next->second - frameTimes[FadeInEnd(page)];
    EXPECT_GE(hold, 1990.0) << "page " << page;
    EXPECT_LT(hold, 2100.0) << "page " << page;
  }
  const plat::Image& title = assets::Picture("Title");
  EXPECT_EQ(kept[10].pixels, AndGrey(title, 165).pixels);         // the tenth dim step
  EXPECT_EQ(kept[kDimFrames].pixels, AndGrey(title, 75).pixels);  // fully dimmed
  EXPECT_EQ(kept[kAllFrames].pixels, title.pixels);                // back to full brightness
  // Page 1 at the end of its fade-in: text in RGB(200, 200, 255) and a red bar
  // as wide as the text plus 20, centred under it.
  const plat::Image& in = kept[FadeInEnd(1)];
  int textPixels = 0;
  for (plat::Color c : in.pixels) textPixels += c == plat::Rgb(200, 200, 255);
  EXPECT_GT(textPixels, 50);
  plat::Surface measure(10, 10);
  measure.font = plat::FontSpec{"ＭＳ Ｐゴシック", 22, true, true};
  const int tw = measure.TextWidth("Rudodadu スタッフ");
  const int th = measure.TextHeight("あ");
  const int barY = static_cast<int>(313 / 2.0 - th / 2.0 + th) + 2;
  int red = 0, firstRed = -1;
  for (int x = 0; x < in.width; ++x)
    if (in.At(x, barY) == plat::Rgb(255, 0, 0)) {
      if (firstRed < 0) firstRed = x;
      ++red;
    }
  EXPECT_NEAR(red, tw + 20, 1);
  EXPECT_NEAR(firstRed, 523 / 2.0 - (tw + 20) / 2.0, 1);
  // At the end of the fade-out no text colour and no red are left.
  int lit = 0;
  const plat::Image dimmed = AndGrey(title, 75);
  const plat::Image& out = kept[FadeOutEnd(1)];
  for (size_t i = 0; i < out.pixels.size(); ++i)
    if (out.pixels[i] != dimmed.pixels[i] && out.pixels[i] != 0) ++lit;
  EXPECT_EQ(lit, 0);
}

TEST_F(TitleRun, ASecondActivationDoesNotRollAgain) {
  LoadTitle();
  RunFor(60);
  ASSERT_EQ(Frames(), kAllFrames);
  frame_test::Probe().Show();
  RunFor(1);
  ASSERT_FALSE(Title().Active());
  Title().Show();
  RunFor(10);
  EXPECT_TRUE(Title().Active());
  EXPECT_EQ(Frames(), kAllFrames);
}

// s at some moment of the roll: the roll stops at its next test and draws
// nothing more; the title is gone for good.
struct SkipCase {
  const char* when;
  int injectAfterFrame;  // 0: during the 3-second wait
  int framesDrawn;
};
// Named by its case in test listings (not by its bytes).
inline void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.when; }

class TitleSkip : public TitleRun, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(TitleSkip, StopsTheRollAtItsNextTest) {
  const SkipCase& c = GetParam();
  if (c.injectAfterFrame == 0) {
    backend->InjectAt(NowMs() + 1500, CharKey('s'));
  } else {
    skipAfter = c.injectAfterFrame;
  }
  LoadTitle();
  RunFor(60);
  EXPECT_EQ(Frames(), c.framesDrawn);
  EXPECT_FALSE(Title().Loaded());
  EXPECT_EQ(Title().SkipRequested, game::kTrue);
  EXPECT_GT(leftAt, 0);
  // Nothing was drawn on the title after it was left.
  EXPECT_EQ(framesAtLeave, c.framesDrawn);
  EXPECT_TRUE(game::MainF().Visible());
  EXPECT_FALSE(game::Start().Loaded());
  if (c.injectAfterFrame == 0) {
    EXPECT_LT(leftAt - loadedAt, 3000.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TitleSkip,
    ::testing::Values(SkipCase{"InTheWait", 0, 0}, SkipCase{"InTheDim", 5, 6},
                      SkipCase{"InTheHold", FadeInEnd(3), FadeInEnd(3)},
                      SkipCase{"LastFadeOutFrameOfPage1", FadeOutEnd(1) - 1, FadeOutEnd(1)},
                      SkipCase{"LastFadeOutFrameOfPage10", FadeOutEnd(10) - 1, FadeOutEnd(10)},
                      SkipCase{"InTheUndim", kAllFrames - 3, kAllFrames - 2}),
    [](const ::testing::TestParamInfo<SkipCase>& i) { return std::string(i.param.when); });

// The marker file decides where the title leads.
TEST_F(TitleRun, EmptyMarkerLeadsToThePrologue) {
  WriteMarker("");
  bool prologueAtKey = false;
  LoadTitle();
  RunFor(1);
  backend->Inject(CharKey('S'));
  frame_test::Probe().onTick = [&] {
    if (game::Start().Loaded() && !game::Start().PrologueDone) {
      prologueAtKey = true;
      backend->Inject(CharKey('S'));
      frame_test::Probe().onTick = nullptr;
    }
  };
  RunFor(5);
  EXPECT_FALSE(Title().Loaded());
  EXPECT_TRUE(prologueAtKey);
  EXPECT_TRUE(plat::MsgLog().empty());
  EXPECT_TRUE(game::MainF().Visible());
}

TEST_F(TitleRun, MarkerWithTextLeadsToTheWorldMapsLoadQuestion) {
  WriteMarker("ファイルはあります。");
  bool prologueAtQuestion = true, mainLoadedAtQuestion = false;
  onMsgBox = [&](const plat::MsgRecord&) {
    prologueAtQuestion = game::Start().Loaded();
    mainLoadedAtQuestion = game::MainF().Loaded();
  };
  answer = plat::MsgAnswer::Yes;
  LoadTitle();
  RunFor(1);
  backend->Inject(CharKey('s'));
  RunFor(2);
  EXPECT_FALSE(Title().Loaded());
  ASSERT_EQ(plat::MsgLog().size(), 1u);
  EXPECT_EQ(plat::MsgLog()[0].text, "セーブデータがあります。ロードしますか？");
  EXPECT_TRUE(mainLoadedAtQuestion);
  EXPECT_FALSE(prologueAtQuestion);
  EXPECT_FALSE(game::MainF().Visible());
}

TEST_F(TitleRun, MarkerWithTextAnsweredNoGoesThroughThePrologueToANewGame) {
  WriteMarker("ファイルはあります。");
  answer = plat::MsgAnswer::No;
  game::G.LoadingGame = game::kTrue;
  LoadTitle();
  RunFor(1);
  backend->Inject(CharKey('s'));  // the sampler presses S once the prologue runs
  RunFor(5);
  ASSERT_EQ(plat::MsgLog().size(), 1u);
  EXPECT_FALSE(endPrologue);
  EXPECT_FALSE(game::Start().Loaded());
  EXPECT_TRUE(game::MainF().Visible());
  EXPECT_EQ(game::G.NewGameAfterPrologue, game::kTrue);
  EXPECT_EQ(game::G.LoadingGame, 0);  // StartNewGame ran
  EXPECT_EQ(game::G.WorldPos, 4606);
}

TEST(StaffPages, TenPagesWithElevenDifferentTestPlayers) {
  const auto& pages = game::StaffPages();
  ASSERT_EQ(pages.size(), 10u);
  const std::vector<size_t> lineCounts = {1, 4, 4, 4, 4, 8, 8, 8, 6, 2};
  std::set<std::string> names;
  int nameLines = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    ASSERT_EQ(pages[p].lines.size(), lineCounts[p]) << "page " << p + 1;
    if (p >= 5 && p <= 8) {
      EXPECT_EQ(pages[p].lines[0], "ＴｅｓｔＰｌａｙｅｒｓ");
      for (size_t l = 1; l < pages[p].lines.size(); ++l) {
        const bool nameLine = l == 3 || l == 5 || l == 7;
        EXPECT_EQ(pages[p].lines[l].empty(), !nameLine) << "page " << p + 1 << " line " << l;
        if (nameLine) {
          names.insert(pages[p].lines[l]);
          ++nameLines;
        }
      }
    }
  }
  EXPECT_EQ(nameLines, 11);
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(pages[0].points, 22);
  EXPECT_EQ(pages[9].points, 40);
  EXPECT_EQ(pages[9].lines[0], "Produced By Vesk");
  EXPECT_EQ(pages[3].lines[3], "Zade");
}

}  // namespace
