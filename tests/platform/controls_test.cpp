// Controls: caption wrapping, list boxes, buttons.
#include "platform/clock.h"
#include "platform/wrap.h"
#include "platform/fixture.h"

using namespace plat;

namespace {

// One unit per byte for ASCII, two per Japanese character.
int Measure(const std::string& s) {
  int w = 0;
  // Sizes are counted from UTF-8 bytes: a lead byte adds 2 and its continuation bytes (10xxxxxx)
  // add 0, so a character counts once however many bytes it has. "ストック1" gives 4 * 2 + 1 = 9.
  for (unsigned char c : s) w += c < 0x80 ? 1 : ((c & 0xC0) == 0x80 ? 0 : 2);
  return w;
}

TEST(Wrap, BreaksAtBlanksAndBetweenJapaneseCharacters) {
  struct Case { std::string text; int width; std::vector<std::string> lines; };
  // The widths sit right at the limits. "abc def" measures exactly 7 and still fits in 7; "二行目で"
  // measures 8 and fits in 8, which pushes "す" onto a line of its own. In the first case 9 units
  // plus 7 blanks pass 12, so the line breaks at the blanks.
  const std::vector<Case> cases = {
      {"ストック1       に追加", 12, {"ストック1", "に追加"}},
      {"abc def ghi", 7, {"abc def", "ghi"}},
      {"abc     def", 5, {"abc", "def"}},          // blanks at the break dropped
      {"あいうえお", 6, {"あいう", "えお"}},
      {"一行目\n二行目です", 8, {"一行目", "二行目で", "す"}},
      {"toolongword", 4, {"toolongword"}},           // a word is never split
      {"", 10, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width, Measure), c.lines) << c.text;
}

// Gives each test a window at the desktop's origin, already shown and pumped. The form is a
// member, so it is constructed before SetUp runs; the tests then put their controls on it as
// locals.
class Controls : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    f.Move(0, 0);
    f.Show();
    Pump();
  }
  // Takes client coordinates and turns them into desktop ones. Press and release carry the same
  // time in milliseconds, so a test must pump past that time before it checks anything.
  void ClickAt(int x, int y, double at) {
    backend->InjectAt(at, Mouse(InputKind::MouseDown, f.ClientLeft() + x, f.ClientTop() + y));
    backend->InjectAt(at, Mouse(InputKind::MouseUp, f.ClientLeft() + x, f.ClientTop() + y));
  }
  Form f{"F", 300, 200, FrameStyle::FixedDialog, "F"};
};

TEST_F(Controls, ListBoxSelectionClickDoubleClickAndScroll) {
  ListBox list(f, "L", 8, 8, 200, 146);
  list.ResetToDesign();
  std::vector<std::string> events;
  // The handler reads Text() itself, so the expected "Click item1" also shows that the selection
  // has moved before onClick runs.
  list.onClick = [&] { events.push_back("Click " + list.Text()); };
  list.onDblClick = [&] { events.push_back("Dbl " + std::to_string(list.ItemData(list.ListIndex()))); };
  for (int i = 0; i < 20; ++i) {
    list.AddItem("item" + std::to_string(i));
    // Data starts at 100 so that it can't be mistaken for the index: row 1 must report 101.
    list.SetItemData(list.NewIndex(), 100 + i);
  }
  EXPECT_EQ(list.ListIndex(), -1);
  // Row 1 has to be visible to be clicked, and the 20 items must not all fit or nothing could
  // scroll. The row height below also divides by this count.
  ASSERT_GT(list.VisibleRows(), 2);
  ASSERT_LT(list.VisibleRows(), 20);
  // Height of a row in whole pixels, leaving out 2 at the top and 2 at the bottom. With 11 visible
  // rows it would be 142 / 11 = 12, and the click on row 1 would go to y = 8 + 2 + 12 + 6 = 28,
  // the middle of the row, where rounding does no harm.
  const int row = (146 - 4) / list.VisibleRows();
  const double t = backend->NowMs();
  ClickAt(20, 8 + 2 + row + row / 2, t + 1);          // row 1
  ClickAt(20, 8 + 2 + row + row / 2, t + 100);        // the second press: a double-click
  WaitPumping(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"Click item1", "Dbl 101"}));
  // The wheel scrolls; a click then selects the row under the pointer.
  InputEvent w = Mouse(InputKind::Wheel, f.ClientLeft() + 20, f.ClientTop() + 30);
  w.wheel = -1;
  backend->Inject(w);
  Pump();
  // One wheel step down moves the list three rows.
  EXPECT_EQ(list.TopIndex(), 3);
  // The 600 ms gap keeps this press from pairing with an earlier one as a double-click; the 0.7 s
  // wait then runs past it.
  ClickAt(20, 8 + 2 + row / 2, backend->NowMs() + 600);
  WaitPumping(0.7);
  EXPECT_EQ(list.ListIndex(), 3);
  // The scroll bar's down arrow.
  ClickAt(8 + 200 - 8, 8 + 146 - 8, backend->NowMs() + 600);
  WaitPumping(0.7);
  EXPECT_EQ(list.TopIndex(), 4);
  list.Clear();
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "");
}

TEST_F(Controls, ListContentsSelectionAndButtonStatesSurviveHideAndShow) {
  ListBox list(f, "MList", 8, 8, 257, 146);
  Button ask(f, "ASt", 270, 8, 65, 41, "ストック1       に追加");
  list.ResetToDesign();
  for (int i = 0; i < 21; ++i) list.AddItem("spell" + std::to_string(i));
  list.SetListIndex(15);
  ask.enabled = false;
  // Read back rather than written as a number, since selecting row 15 may itself have scrolled the
  // list.
  const int top = list.TopIndex();
  f.Hide();
  Pump();
  f.Show();
  Pump();
  EXPECT_EQ(list.ListCount(), 21);
  EXPECT_EQ(list.ListIndex(), 15);
  EXPECT_EQ(list.Text(), "spell15");
  EXPECT_EQ(list.TopIndex(), top);
  EXPECT_FALSE(ask.enabled);
  f.Unload();   // only a new load starts from the design again
  f.Show();
  // There is no Pump after this Show, so the list must be empty and the button enabled again as
  // soon as Show returns.
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_TRUE(ask.enabled);
}

TEST_F(Controls, ButtonsClickOnlyWhenEnabledAndReleasedInside) {
  Button b(f, "B", 10, 10, 65, 41, "ストック1       に追加");
  int clicks = 0;
  b.onClick = [&] { ++clicks; };
  const double t = backend->NowMs();
  ClickAt(20, 20, t + 1);
  backend->InjectAt(t + 2, Mouse(InputKind::MouseDown, f.ClientLeft() + 20, f.ClientTop() + 20));
  backend->InjectAt(t + 2, Mouse(InputKind::MouseUp, f.ClientLeft() + 150, f.ClientTop() + 150));  // released outside
  // Ten milliseconds cover both t + 1 and t + 2. The one click counted is the first; the second
  // press starts on the button but ends at 150,150, still in the window yet beyond the button's
  // edges at 75 and 51.
  WaitPumping(0.01);
  EXPECT_EQ(clicks, 1);
  b.enabled = false;
  ClickAt(20, 20, backend->NowMs() + 600);
  WaitPumping(0.7);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, PictureBoxGetsMouseInItsOwnCoordinates) {
  PictureBox p(f, "Main", 50, 40, 100, 100);
  p.ResetToDesign();
  // -1 is no position inside the picture, so a move that never arrives shows up in the checks.
  int mx = -1, my = -1, clicks = 0;
  p.onMouseMove = [&](int x, int y) { mx = x; my = y; };
  p.onClick = [&] { ++clicks; };
  backend->Inject(Mouse(InputKind::MouseMove, f.ClientLeft() + 60, f.ClientTop() + 45));
  ClickAt(70, 70, backend->NowMs());
  Pump();
  // 60 - 50 = 10 and 45 - 40 = 5. The click at 70,70 came after the move, so a press or release
  // reported as a move would have left 20 and 30 here.
  EXPECT_EQ(mx, 10);
  EXPECT_EQ(my, 5);
  EXPECT_EQ(clicks, 1);
  // The second press of a double-click is no second click.
  ClickAt(70, 70, backend->NowMs() + 100);
  WaitPumping(0.2);
  EXPECT_EQ(clicks, 1);
  // A press on the window's background released over the picture clicks nothing.
  backend->InjectAt(backend->NowMs() + 600, Mouse(InputKind::MouseDown, f.ClientLeft() + 5, f.ClientTop() + 5));
  backend->InjectAt(backend->NowMs() + 600, Mouse(InputKind::MouseUp, f.ClientLeft() + 70, f.ClientTop() + 70));
  WaitPumping(0.7);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
