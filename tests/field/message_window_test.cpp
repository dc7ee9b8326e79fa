// The typed message box: markup, colours and shadows, the tinted box, the
// typing pace and the waits on the virtual clock, the busy flag while events
// are pumped, and the colour state carried from one text to the next.
#include "field/message_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../platform/fixture.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "state/ids.h"

namespace {

using game::MessageMarkup::Parse;
using game::MessageMarkup::Token;

Token Ch(const std::string& c) {
  Token t;
  t.text = c;
  return t;
}
Token Tag(Token::Kind k, const std::string& name, int a = 0, int b = 0, int c = 0) {
  Token t;
  t.kind = k;
  t.text = name;
  if (k == Token::Wait) t.n = a;
  else t.r = a, t.g = b, t.b = c;
  return t;
}

TEST(MessageMarkup, TagsArgumentsAndBrokenMarkup) {
  struct Case {
    const char* text;
    std::vector<Token> tokens;
  };
  const Case cases[] = {
      {"", {}},
      {"#CHR##CHR#", {Tag(Token::NewLine, "CHR"), Tag(Token::NewLine, "CHR")}},
      {"#COLOR#500ab#/COLOR#d",
       {Tag(Token::Color, "COLOR", 5, 0, 0), Ch("a"), Ch("b"), Tag(Token::ColorOff, "/COLOR"), Ch("d")}},
      {"#WAIT#050", {Tag(Token::Wait, "WAIT", 50)}},
      {"#WAIT#200う", {Tag(Token::Wait, "WAIT", 200), Ch("う")}},
      {"#XYZ#あ", {Tag(Token::Other, "XYZ"), Ch("あ")}},
      {"a▼b", {Ch("a"), Ch("▼"), Ch("b")}},
      // A tag left open ends at the end of the text.
      {"ab#CHR", {Ch("a"), Ch("b"), Tag(Token::NewLine, "CHR")}},
      {"x#COL", {Ch("x"), Tag(Token::Other, "COL")}},
      // Letters where digits are due, and digits missing at the end, read 0.
      {"#COLOR#5x3y", {Tag(Token::Color, "COLOR", 5, 0, 3), Ch("y")}},
      {"#WAIT#0a5", {Tag(Token::Wait, "WAIT", 5)}},
      {"#COLOR#4", {Tag(Token::Color, "COLOR", 4, 0, 0)}},
      {"#WAIT#", {Tag(Token::Wait, "WAIT", 0)}},
      // Japanese characters in a tag's arguments are one character each.
      {"#COLOR#あ12z", {Tag(Token::Color, "COLOR", 0, 1, 2), Ch("z")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.tokens) << c.text;
}

constexpr plat::Color kGrey = plat::Rgb(100, 100, 100);
// Grey ANDed with (200,200,200), then ORed with (0,0,150).
constexpr plat::Color kTinted = plat::Rgb(100 & 200, 100 & 200, (100 & 200) | 150);
constexpr plat::Color kWhite = plat::Rgb(255, 255, 255);
constexpr plat::Color kBlack = plat::Rgb(0, 0, 0);
constexpr plat::Color kRed = plat::Rgb(255, 0, 0);

class MessageBox : public plat_test::Headless {
 protected:
  // Shows a text on a grey view; returns the virtual milliseconds it took.
  double Show(const std::string& text) {
    const double t0 = backend->NowMs();
    window.Show(text, busy, view, [this] {
      ++redraws;
      view.drawMode = plat::MixMode::Copy;
      view.FilledBox(0, 0, 400, 400, kGrey);
    });
    return backend->NowMs() - t0;
  }
  int Count(int x0, int y0, int x1, int y1, plat::Color c) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += view.Pixel(x, y) == c;
    return n;
  }
  int Width(const std::string& s) {
    plat::Surface probe(1, 1);
    probe.font = plat::FontSpec{"ＭＳ Ｐゴシック", 12, true};
    return probe.TextWidth(s);
  }
  game::MessageWindow window;
  int16_t busy = 0;
  int redraws = 0;
  plat::Surface view{400, 400};
};

TEST_F(MessageBox, ColourTagPrintsRedWithBlackShadowsThenWhite) {
  Show("#COLOR#500abc#/COLOR#d");
  EXPECT_EQ(redraws, 1);
  const int h = game::MessageLineHeight(view);
  const int wAbc = Width("abc"), wD = Width("d");
  ASSERT_GT(h, 8);
  // The glyphs of "abc" from x = 8, "d" after them, on the first line.
  EXPECT_GT(Count(8, 8, 8 + wAbc, 8 + h, kRed), 20);
  EXPECT_EQ(Count(8, 8, 8 + wAbc, 8 + h, kWhite), 0);
  EXPECT_GT(Count(8 + wAbc, 8, 8 + wAbc + wD, 8 + h, kWhite), 5);
  EXPECT_EQ(Count(8 + wAbc, 8, 400, 8 + h, kRed), 0);
  // Every glyph pixel has its shadow 2 pixels right and below, unless
  // another glyph pixel lies there.
  int shadows = 0;
  for (int y = 0; y < 8 + h; ++y)
    for (int x = 0; x < 8 + wAbc + wD; ++x) {
      const plat::Color c = view.Pixel(x, y);
      if (c != kRed && c != kWhite) continue;
      const plat::Color s = view.Pixel(x + 2, y + 2);
      EXPECT_TRUE(s == kBlack || s == kRed || s == kWhite) << x << "," << y;
      shadows += s == kBlack;
    }
  EXPECT_GT(shadows, 10);
  EXPECT_EQ(window.MessageColorOn, 0);
  EXPECT_EQ(window.MessageColor, static_cast<int32_t>(kRed));
}

TEST_F(MessageBox, BoxIsFifteenLinesTintedOverTheViewTop) {
  Show("");
  const int boxH = game::MessageBoxHeight(view);
  EXPECT_EQ(boxH, 15 * game::MessageLineHeight(view) + 5);
  EXPECT_EQ(view.Pixel(399, 0), kTinted);
  EXPECT_EQ(view.Pixel(200, boxH), kTinted);
  EXPECT_EQ(view.Pixel(200, boxH + 1), kGrey);
  EXPECT_EQ(view.Pixel(0, 399), kGrey);
  EXPECT_EQ(view.drawMode, plat::MixMode::Copy);
  // An empty text prints only the closing mark at the start of the box.
  const int wMark = Width("▼");
  EXPECT_GT(Count(8, 8, 8 + wMark, 8 + game::MessageLineHeight(view), kWhite), 5);
  EXPECT_EQ(Count(8 + wMark + 1, 0, 400, boxH, kWhite), 0);
}

TEST_F(MessageBox, LineFeedsWrapsAndTheMarkInsideATextEndIt) {
  const int h = game::MessageLineHeight(view);
  auto lineHasWhite = [&](int line) { return Count(0, 8 + line * (h + 2), 400, 8 + line * (h + 2) + h, kWhite) > 0; };
  Show("a#CHR##CHR#b");  // two line feeds leave one empty line
  EXPECT_TRUE(lineHasWhite(0));
  EXPECT_FALSE(lineHasWhite(1));
  EXPECT_TRUE(lineHasWhite(2));
  EXPECT_FALSE(lineHasWhite(3));

  std::string line;
  for (int i = 0; i < 40; ++i) line += "あ";
  Show(line);
  EXPECT_TRUE(lineHasWhite(0));
  EXPECT_TRUE(lineHasWhite(1));  // the long line wrapped by itself
  EXPECT_FALSE(lineHasWhite(3));
  EXPECT_EQ(Count(400 - 10, 0, 400, 400, kWhite), 0);  // nothing at the right edge

  // A mark inside the text ends it: "cd" is never printed.
  const double full = Show("ab▼cd");
  EXPECT_NEAR(full, 3 * plat::kTypingPauseMs, 2.0);
  EXPECT_EQ(Count(8 + Width("ab▼") + 1, 0, 400, 400, kWhite), 0);
}

TEST_F(MessageBox, TypingPaceAndTimedWaitsOnTheVirtualClock) {
  std::string page;
  for (int i = 0; i < 100; ++i) page += i % 2 ? "あ" : "a";
  const double typed = Show(page);  // 100 characters and the mark
  EXPECT_GE(typed, 1000.0);
  EXPECT_LE(typed, 2000.0);

  const double empty = Show("");
  for (const auto& [text, ms] : {std::pair<const char*, double>{"#WAIT#050", 500}, {"#WAIT#200", 2000}}) {
    const double waited = Show(text) - empty;
    EXPECT_GT(waited, ms) << text;
    EXPECT_LT(waited, ms + 5) << text;
  }
  // Unknown tags and markup take no time of their own.
  EXPECT_NEAR(Show("#XYZ##COLOR#123#/COLOR##CHR#"), empty, 5.0);
}

// A window whose key-down handler notes the busy flag it sees.
class KeyNoter : public plat::Form {
 public:
  KeyNoter(const int16_t& busy, std::vector<int16_t>& seen)
      : Form("KeyNoter", 100, 100, plat::FrameStyle::FixedDialog, "k"), busy_(busy), seen_(seen) {}
  void OnKeyDown(int, int) override { seen_.push_back(busy_); }

 private:
  const int16_t& busy_;
  std::vector<int16_t>& seen_;
};

TEST_F(MessageBox, EventsArePumpedWhileTheBusyFlagIsSet) {
  std::vector<int16_t> seen;
  KeyNoter noter(busy, seen);
  noter.Show();
  plat::Pump();
  backend->Inject(KeyDown(plat::key::Enter));
  backend->Inject(KeyDown(plat::key::Left));
  Show("abc");
  EXPECT_EQ(busy, 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], game::kFlagSet);
  EXPECT_EQ(seen[1], game::kFlagSet);
}

TEST_F(MessageBox, AnOpenColourCarriesIntoTheNextTextOfTheSameWindow) {
  Show("#COLOR#050x");
  const int h = game::MessageLineHeight(view);
  const plat::Color green = plat::Rgb(0, 255, 0);
  Show("y");
  EXPECT_GT(Count(8, 8, 8 + Width("y"), 8 + h, green), 3);
  EXPECT_EQ(Count(8, 8, 8 + Width("y"), 8 + h, kWhite), 0);
  // The other window's copy has its own colour state.
  game::MessageWindow other;
  int16_t otherBusy = 0;
  other.Show("y", otherBusy, view, [this] { view.FilledBox(0, 0, 400, 400, kGrey); });
  EXPECT_EQ(Count(8, 8, 8 + Width("y"), 8 + h, green), 0);
  EXPECT_EQ(game::LastMessageText(), "y");
}

}  // namespace
