// The typed message box of the town and dungeon windows. Each of the two
// windows owns one MessageWindow (its own colour state) and shows its texts
// through it: the view is redrawn at rest (or blacked out), a tinted box is
// laid over its upper part and the text is typed into it one character at a
// time, each with a drop shadow and a short timed pause, until the closing
// "▼" the window appends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace game {

// MessageMarkup — the tags of a message text:
//   "#CHR#"               a new line
//   "#COLOR#rgb"          colour r*51, g*51, b*51 (digits 0 to 5) switched on
//   "#/COLOR#"            back to white
//   "#WAIT#nnn"           typing stops for more than 10*nnn milliseconds
// Any other name between two "#" is consumed and does nothing. A tag left
// open at the end of the text ends there; a non-digit where a digit is due
// reads as 0.
namespace MessageMarkup {
// One unit of a text: a printable character or a tag with its arguments.
struct Token {
  enum Kind { Char, NewLine, Color, ColorOff, Wait, Other } kind = Char;
  std::string text;         // Char: the character (UTF-8); a tag: its name
  int r = 0, g = 0, b = 0;  // Color: the three digits
  int n = 0;                // Wait: hundredths of a second
  bool operator==(const Token&) const = default;
};
// The units of a text in order (the closing "▼" not included).
std::vector<Token> Parse(const std::string& text);
}  // namespace MessageMarkup

// The line height of the message box (the text height of "あ" in the box's
// font) and the box's height, 15 lines.
int MessageLineHeight(const plat::Surface& view);
int MessageBoxHeight(const plat::Surface& view);

// MessageWindow — one window's copy of the message box.
class MessageWindow {
 public:
  // MessageColor — the colour set by the last "#COLOR#".
  int32_t MessageColor = 0;
  // MessageColorOn — characters use MessageColor rather than white (-1/0).
  // Both carry over from one text to the next; Reset at the window's load.
  int16_t MessageColorOn = 0;

  void Reset() {
    MessageColor = 0;
    MessageColorOn = 0;
  }

  // Shows one text and returns once its closing "▼" is printed: busy := -1;
  // firstStep() (the owner redraws its view at rest, or blacks it out); the
  // box over the top of `view`; the text typed with its markup, pumping
  // pending events after every character and tag; busy := 0. The owner's
  // key handlers return at once while busy is set, so keys pressed while a
  // text is typed are dropped.
  void Show(const std::string& text, int16_t& busy, plat::Surface& view, const std::function<void()>& firstStep);
};

// The last text handed to either message window, markup included (dumps).
const std::string& LastMessageText();
void ResetLastMessageText();

}  // namespace game
