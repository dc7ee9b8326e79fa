/*
 * Turns a marked-up text into tokens, then types them one by one into a tinted box at the top of a
 * view. Parse cuts the text into characters and tags; Show draws the box, walks the tokens with a
 * running x and y, and pumps events between them. The busy flag stays set for the whole of Show,
 * so code reached from a pump can tell that a text is running. The colour state belongs to the
 * window object and outlasts a text, while the last text is one string shared by both windows.
 */
#include "field/message_window.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/image.h"
#include "state/ids.h"

namespace game {

namespace {

const char* const kEndMark = "▼";
constexpr int kBoxLines = 15;
constexpr int kColourStep = 51;
std::string g_lastText;

// The box's font: the views' "ＭＳ Ｐゴシック" bold at 12 points.
void BoxFont(plat::Surface& view) {
  view.font.name = "ＭＳ Ｐゴシック";
  view.font.bold = true;
  view.font.points = 12;
}

// The length in bytes of the UTF-8 character starting with byte b (1 for a
// stray continuation byte, so a damaged text still moves on).
size_t CharLength(unsigned char b) {
  // "あ" starts with byte 0xE3, so it counts 3; bytes from 0xF8 up fall through to 1.
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

// Takes the next character off text at pos ("" at the end).
std::string TakeChar(const std::string& text, size_t& pos) {
  if (pos >= text.size()) return {};
  // A character cut short by the end of the text is taken as the bytes that are left, so pos never
  // passes size().
  const size_t n = std::min(CharLength(static_cast<unsigned char>(text[pos])), text.size() - pos);
  std::string c = text.substr(pos, n);
  pos += n;
  return c;
}

int DigitOf(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0; }

size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (size_t pos = 0; pos < s.size(); ++n) TakeChar(s, pos);
  return n;
}

}  // namespace

std::vector<MessageMarkup::Token> MessageMarkup::Parse(const std::string& text) {
  std::vector<Token> out;
  size_t pos = 0;
  while (pos < text.size()) {
    const std::string c = TakeChar(text, pos);
    Token t;
    if (c != "#") {
      t.text = c;
      out.push_back(std::move(t));
      continue;
    }
    // The tag's name runs to the next "#", or to the end of the text.
    while (pos < text.size() && text[pos] != '#') t.text += TakeChar(text, pos);
    if (pos < text.size()) ++pos;
    if (t.text == "CHR") {
      t.kind = Token::NewLine;
    } else if (t.text == "COLOR") {
      t.kind = Token::Color;
      t.r = DigitOf(TakeChar(text, pos));
      t.g = DigitOf(TakeChar(text, pos));
      t.b = DigitOf(TakeChar(text, pos));
    } else if (t.text == "/COLOR") {
      t.kind = Token::ColorOff;
    } else if (t.text == "WAIT") {
      t.kind = Token::Wait;
      // "050" builds up 0, 5, 50. Exactly three characters are taken, so a digit after them is
      // printed as text.
      for (int i = 0; i < 3; ++i) t.n = t.n * 10 + DigitOf(TakeChar(text, pos));
    } else {
      t.kind = Token::Other;
    }
    out.push_back(std::move(t));
  }
  return out;
}

int MessageLineHeight(const plat::Surface& view) {
  // Measuring on a scratch surface leaves the font of the caller's view alone.
  plat::Surface probe(1, 1);
  probe.font = view.font;
  BoxFont(probe);
  return probe.TextHeight("あ");
}

int MessageBoxHeight(const plat::Surface& view) { return kBoxLines * MessageLineHeight(view) + 5; }

void MessageWindow::Show(const std::string& text, int16_t& busy, plat::Surface& view,
                         const std::function<void()>& firstStep) {
  using MessageMarkup::Token;
  // The destructor clears the flag on each way out of Show, an exception from firstStep included.
  struct BusyScope {
    int16_t& flag;
    explicit BusyScope(int16_t& f) : flag(f) { flag = kFlagSet; }
    ~BusyScope() { flag = 0; }
  } scope(busy);
  g_lastText = text;
  if (firstStep) firstStep();

  BoxFont(view);
  // Must follow BoxFont, as the height depends on the font: a height of 16 gives a box of 15 * 16
  // + 5 = 245 pixels.
  const int h = view.TextHeight("あ");
  // The two mixing passes tint what firstStep drew, so they come after it; Copy is set again
  // before any text is printed.
  view.drawMode = plat::MixMode::Mask;
  view.FilledBox(0, 0, view.Width(), kBoxLines * h + 5, plat::Rgb(200, 200, 200));
  view.drawMode = plat::MixMode::Merge;
  view.FilledBox(0, 0, view.Width(), kBoxLines * h + 5, plat::Rgb(0, 0, 150));
  view.drawMode = plat::MixMode::Copy;

  std::vector<Token> tokens = MessageMarkup::Parse(text);
  Token end;
  end.text = kEndMark;
  tokens.push_back(end);

  int x = 0, y = 0;
  for (const Token& t : tokens) {
    if (t.kind != Token::Char) {
      // The original collects a tag's name one character at a time and
      // pumps after each.
      for (size_t i = CharCount(t.text); i > 0; --i) plat::Pump();
      switch (t.kind) {
        case Token::NewLine:
          x = 0;
          y += h + 2;
          break;
        case Token::Color:
          // The step of 51 spreads digits 0 to 5 over 0 to 255: "554" gives 255, 255, 204.
          MessageColor = static_cast<int32_t>(plat::Rgb(t.r * kColourStep, t.g * kColourStep, t.b * kColourStep));
          MessageColorOn = kFlagSet;
          break;
        case Token::ColorOff:
          MessageColorOn = 0;
          break;
        case Token::Wait:
          plat::WaitTicks(static_cast<uint32_t>(10 * t.n + 1));
          break;
        default:
          break;
      }
      plat::Pump();
      continue;
    }
    // The black shadow is printed first, 2 pixels right and down, so the coloured character lies
    // on top of it.
    view.currentX = x + 10;
    view.currentY = y + 10;
    view.PrintColored(t.text, plat::Rgb(0, 0, 0));
    view.currentX = x + 8;
    view.currentY = y + 8;
    view.PrintColored(t.text, IsSet(MessageColorOn) ? static_cast<plat::Color>(MessageColor) : plat::Rgb(255, 255, 255));
    plat::TypingPause();
    // The test looks at the character itself, so a "▼" within the text ends the typing there as
    // well.
    if (t.text == kEndMark) break;
    const int w = view.TextWidth(t.text);
    x += w;
    // Wraps when a character as wide as this one would no longer fit: with a 400-pixel view and
    // 16-pixel characters, x reaches 368 after 23 of them, and 378 > 374 starts a new line.
    if (x + 10 > view.Width() - 10 - w) {
      x = 0;
      y += view.TextHeight(t.text) + 2;
    }
    plat::Pump();
  }
}

const std::string& LastMessageText() { return g_lastText; }
void ResetLastMessageText() { g_lastText.clear(); }

}  // namespace game
