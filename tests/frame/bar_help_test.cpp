// The bar's quit and help buttons, F1 in any window, the help window and
// the shutdown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "frame/bar.h"
#include "frame/help.h"
#include "frame/play_clock.h"
#include "frame/shutdown.h"
#include "frame/start_up.h"
#include "frame_fixture.h"
#include "platform/clock.h"
#include "platform/vb.h"

namespace {

using frame_test::FrameFixture;

// A game window that keeps its keys.
class SceneWindow : public plat::Form {
 public:
  SceneWindow() : Form("Scene", 400, 400, plat::FrameStyle::FixedDialog, "Scene") {}
  void OnKeyDown(int k, int) override { keys.push_back(k); }
  std::vector<int> keys;
};

// The windows the start-up leaves: the clock running, the bar over a game
// window.
class BarAfterStartUp : public FrameFixture {
 protected:
  // Clicks a control through the mouse, then lets the events run.
  void Click(const plat::Control& c) {
    const plat::Form& f = c.Owner();
    plat::InputEvent e;
    e.x = f.ClientLeft() + c.left + c.width / 2;
    e.y = f.ClientTop() + c.top + c.height / 2;
    e.kind = plat::InputKind::MouseDown;
    backend->Inject(e);
    e.kind = plat::InputKind::MouseUp;
    backend->Inject(e);
    plat::Pump();
  }
  void Key(int code) {
    plat::InputEvent e;
    e.kind = plat::InputKind::KeyDown;
    e.key = code;
    backend->Inject(e);
    e.kind = plat::InputKind::KeyUp;
    backend->Inject(e);
    plat::Pump();
  }
  void SetUp() override {
    FrameFixture::SetUp();
    Desktop();
    game::RunStartUp();
    scene.Show();  // the game's window, where the title would be
    plat::Pump();
    audio.entries.clear();
    plat::ClearMsgLog();
  }
  SceneWindow scene;
};

TEST_F(BarAfterStartUp, QuitAnsweredNoLeavesEverythingAsItWas) {
  game::G.PlaySeconds = 77;
  game::G.SndShot = 5;
  Answer({plat::MsgAnswer::No});
  ASSERT_TRUE(scene.Active());
  EXPECT_NO_THROW(Click(game::EndF().Command1));
  ASSERT_EQ(plat::MsgLog().size(), 1u);
  const plat::MsgRecord& box = plat::MsgLog()[0];
  EXPECT_EQ(box.text, "終了してよろしいですか？");
  EXPECT_EQ(box.buttons, plat::MsgButtons::YesNo);
  EXPECT_EQ(box.icon, plat::MsgIcon::Question);
  EXPECT_EQ(box.title, plat::kAppTitle);
  EXPECT_TRUE(audio.entries.empty()) << "nothing closed or freed";
  EXPECT_TRUE(scene.Active()) << "the game's window keeps the keys";
  EXPECT_TRUE(game::EndF().Visible());
  EXPECT_TRUE(game::TimeF().Timer1.Enabled());
  EXPECT_EQ(game::G.PlaySeconds, 77);
  EXPECT_EQ(game::G.SndShot, 5);
}

TEST_F(BarAfterStartUp, QuitAnsweredYesEndsTheProgramThroughTheShutdown) {
  const struct {
    int32_t device;
    bool terminates;
  } cases[] = {{0, false}, {1, true}};
  for (const auto& c : cases) {
    if (!game::Jingle().Loaded()) game::RunStartUp();
    audio.entries.clear();
    game::G.SoundHandle = c.device;
    game::G.SndHeroHurt = 1, game::G.SndShot = 2, game::G.SndEnemyHit = 3;
    Answer({plat::MsgAnswer::Yes});
    EXPECT_THROW(Click(game::EndF().Command1), plat::ProgramEnd) << c.device;
    std::vector<std::string> expected = {"Close", "FreeBuffer 1", "FreeBuffer 2", "FreeBuffer 3"};
    if (c.terminates) expected.push_back("Terminate 1");
    std::vector<std::string> got;
    for (const auto& e : audio.entries) got.push_back(e.what);
    EXPECT_EQ(got, expected) << c.device;
    EXPECT_FALSE(game::Jingle().Loaded()) << "the shutdown is Jingle's unload";
  }
}

TEST_F(BarAfterStartUp, TheGameOverAndTheEndingShutDownTheSameWay) {
  game::G.SndShot = 9;
  EXPECT_THROW(game::Shutdown(), plat::ProgramEnd);
  EXPECT_EQ(audio.Count("Close"), 1);
  EXPECT_EQ(audio.Count("FreeBuffer 9"), 1);
  EXPECT_TRUE(plat::MsgLog().empty()) << "no question on this path";
}

TEST_F(BarAfterStartUp, HelpButtonShowsTheNoticeThenTheHelpFile) {
  CopyFromGame("Lorvanik.txt");
  game::SetHelpFile(plat::files::PathOf("Lorvanik.txt"));
  Answer({});
  Click(game::EndF().Command2);
  ASSERT_EQ(plat::MsgLog().size(), 1u);
  EXPECT_EQ(plat::MsgLog()[0].text, "ヘルプを表示します。");
  EXPECT_EQ(plat::MsgLog()[0].buttons, plat::MsgButtons::Ok);
  EXPECT_EQ(plat::MsgLog()[0].icon, plat::MsgIcon::None);
  game::HelpWindow& help = game::Help();
  ASSERT_TRUE(help.Visible());
  EXPECT_FALSE(help.FileMissing());
  ASSERT_GT(help.LineCount(), help.VisibleLines());
  EXPECT_EQ(help.Lines()[0], "# ものがたり");
  // Something is drawn on the page: dark text on white.
  int dark = 0;
  for (int y = 0; y < help.Page.height; ++y)
    for (int x = 0; x < help.Page.width; ++x) dark += help.Page.surface.Pixel(x, y) == plat::Rgb(0, 0, 0);
  EXPECT_GT(dark, 200);
  // The help, not the window under it, takes the keys.
  plat::WaitPumping(0.05);
  EXPECT_TRUE(help.Active());
  Key(plat::key::Down);
  EXPECT_EQ(help.TopLine(), 1);
  EXPECT_TRUE(scene.keys.empty());
  // Closed, the help leaves the keys to the game's window, not to the bar.
  Click(help.Close);
  EXPECT_FALSE(help.Visible());
  plat::Pump();
  EXPECT_TRUE(scene.Active());
}

TEST_F(BarAfterStartUp, F1InAnyWindowOpensTheHelpAndTheHelpWindowScrollsAndCloses) {
  CopyFromGame("Lorvanik.txt");
  game::SetHelpFile(plat::files::PathOf("Lorvanik.txt"));
  Key(plat::key::F1);
  game::HelpWindow& help = game::Help();
  ASSERT_TRUE(help.Visible());
  EXPECT_TRUE(scene.keys.empty()) << "F1 goes to the help, not to the window";
  plat::Pump();
  ASSERT_TRUE(help.Active());
  const int last = help.LineCount() - help.VisibleLines();
  const struct {
    int key;
    int top;
  } keys[] = {{plat::key::Down, 1}, {plat::key::Down, 2}, {plat::key::Up, 1}, {34, 1 + help.VisibleLines()},
              {35, last}, {plat::key::Down, last}, {36, 0}, {plat::key::Up, 0}};
  for (const auto& k : keys) {
    Key(k.key);
    EXPECT_EQ(help.TopLine(), k.top) << k.key;
  }
  help.Page.Wheel(-2);
  EXPECT_EQ(help.TopLine(), 6) << "two notches down, three lines each";
  Click(help.PageDown);
  EXPECT_EQ(help.TopLine(), 6 + help.VisibleLines());
  Key(plat::key::Esc);
  EXPECT_FALSE(help.Visible());
  plat::Pump();
  EXPECT_TRUE(scene.Active()) << "the window under the help gets the keys back";
  Key(plat::key::Left);
  EXPECT_EQ(scene.keys, std::vector<int>{plat::key::Left});
  // Again: read afresh, from the top.
  Key(plat::key::F1);
  EXPECT_TRUE(help.Visible());
  EXPECT_EQ(help.TopLine(), 0);
}

// The help file holds one line per paragraph; the window breaks them to its
// page, losing nothing, using the width and carrying key lines on indented.
TEST_F(BarAfterStartUp, TheHelpIsBrokenToThePagesWidth) {
  CopyFromGame("Lorvanik.txt");
  game::SetHelpFile(plat::files::PathOf("Lorvanik.txt"));
  Key(plat::key::F1);
  game::HelpWindow& help = game::Help();
  ASSERT_TRUE(help.Visible());
  plat::Surface& page = help.Page.surface;
  const int usable = help.Page.width - 2 * 8 - 8;
  int wide = 0;
  std::string shown;
  for (const std::string& line : help.Lines()) {
    const bool heading = line.rfind("# ", 0) == 0;
    page.font = plat::FontSpec{"ＭＳ Ｐゴシック", 10.5, heading, false};
    const std::string text = heading ? line.substr(2) : line;
    EXPECT_LE(page.TextWidth(text), usable) << line;
    if (page.TextWidth(text) > usable * 3 / 4) ++wide;
    std::string bare = text;
    while (bare.rfind("　", 0) == 0) bare.erase(0, std::string("　").size());
    shown += bare;
  }
  EXPECT_GT(wide, 20) << "the lines use the page's width";
  std::ifstream in(plat::files::PathOf("Lorvanik.txt"), std::ios::binary);
  std::string file, line;
  while (std::getline(in, line)) file += line.rfind("# ", 0) == 0 ? line.substr(2) : line;
  // Blanks at a break are dropped.
  std::erase(shown, ' ');
  std::erase(file, ' ');
  EXPECT_EQ(shown, file) << "nothing is lost or added";
  // A key's explanation carries on indented under the key.
  const auto& lines = help.Lines();
  bool carried = false;
  for (size_t i = 1; i < lines.size(); ++i)
    carried |= lines[i - 1].find(" : ") != std::string::npos && lines[i].rfind("　　", 0) == 0;
  EXPECT_TRUE(carried);
}

TEST_F(BarAfterStartUp, AMissingHelpFileIsReportedInTheHelpWindow) {
  game::SetHelpFile(plat::files::PathOf("Lorvanik.txt"));
  Answer({});
  Click(game::EndF().Command2);
  game::HelpWindow& help = game::Help();
  ASSERT_TRUE(help.Visible());
  EXPECT_TRUE(help.FileMissing());
  ASSERT_FALSE(help.Lines().empty());
  EXPECT_NE(help.Lines()[0].find("見つかりません"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "Lorvanik.txt")) << "no empty help file is made";
  Click(help.Close);
  EXPECT_FALSE(help.Visible());
  // A folder in the file's place is no help file either.
  std::filesystem::create_directory(folder / "Lorvanik.txt");
  Key(plat::key::F1);
  EXPECT_TRUE(help.Visible());
  EXPECT_TRUE(help.FileMissing());
}

// The help text within its caps: lines cut to 1,000 bytes between
// characters, at most 10,000 lines, carriage returns and trailing empty
// lines dropped.
TEST(HelpLines, KeepTheTextWithinItsCaps) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "line\n";
  std::string wide;
  for (int i = 0; i < 400; ++i) wide += "あ";  // 1,200 bytes
  struct Case {
    const char* what;
    std::string text;
    size_t lines, firstBytes;
  } cases[] = {
      {"plain", "# a\r\nbc\n\n\n", 2, 3},
      {"no line feed at the end", "x\ny", 2, 1},
      {"one long line", std::string(size_t{16} << 20, 'x'), 1, 1000},
      {"a long line of wide characters", wide + "\nz", 2, 999},
      {"too many lines", many, 10000, 4},
      {"empty", "", 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = game::HelpLines(c.text);
    ASSERT_EQ(lines.size(), c.lines) << c.what;
    if (!lines.empty()) {
      EXPECT_EQ(lines[0].size(), c.firstBytes) << c.what;
    }
  }
  EXPECT_EQ(game::HelpLines("# a\r\nbc")[0], "# a");
}

// A help file with a line of 900 KB shows its first characters up to the page's
// edge, and only those are drawn; a named pipe in the file's place is no
// help file and is not waited on.
TEST_F(BarAfterStartUp, LongLinesAreDrawnOnlyAsFarAsThePageAndAPipeIsNoHelpFile) {
  std::string line;
  for (int i = 0; i < 300000; ++i) line += "あ";
  std::ofstream(folder / "Long.txt", std::ios::binary) << "# 見出し\n" << line << "\n終わり\n";
  game::SetHelpFile(plat::files::PathOf("Long.txt"));
  Key(plat::key::F1);
  game::HelpWindow& help = game::Help();
  ASSERT_TRUE(help.Visible());
  // The long line is cut to its first 999 bytes, then wrapped to the page.
  ASSERT_GT(help.LineCount(), 3);
  size_t longBytes = 0;
  for (int i = 1; i + 1 < help.LineCount(); ++i) longBytes += help.Lines()[static_cast<size_t>(i)].size();
  EXPECT_EQ(longBytes, 999u);
  EXPECT_EQ(help.Lines().back(), "終わり");
  const plat::Surface& page = help.Page.surface;
  for (int i = 1; i + 1 < help.LineCount(); ++i)
    EXPECT_LE(page.TextWidth(help.Lines()[static_cast<size_t>(i)]), 536) << "line " << i;
  const std::string shown = game::FittingPart(page, line.substr(0, 999), 536);
  EXPECT_GT(shown.size(), 0u);
  EXPECT_LE(page.TextWidth(shown), 536);
  EXPECT_GT(page.TextWidth(shown + "あ"), 536);
  EXPECT_EQ(game::FittingPart(page, "短い行", 536), "短い行");
  // The text runs to the page's edge, the scroll bar's strip stays clear.
  int darkNearEdge = 0;
  for (int y = 0; y < help.Page.height; ++y)
    for (int x = 500; x < 548; ++x) darkNearEdge += page.Pixel(x, y) == plat::Rgb(0, 0, 0);
  EXPECT_GT(darkNearEdge, 0);
  Key(plat::key::Esc);

  ASSERT_EQ(::mkfifo((folder / "Pipe.txt").c_str(), 0644), 0);
  game::SetHelpFile(plat::files::PathOf("Pipe.txt"));
  Key(plat::key::F1);
  EXPECT_TRUE(help.Visible());
  EXPECT_TRUE(help.FileMissing());
}

}  // namespace
