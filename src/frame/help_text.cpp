/*
 * Splits the help text at line feeds in one pass from the front, applying the line and byte caps,
 * then trims empty lines off the end.
 */
#include "frame/help_text.h"

namespace game {

std::vector<std::string> HelpLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  // Allowing from to equal the size gives an empty text one entry, which the trimming removes.
  while (from <= text.size() && lines.size() < kMaxHelpLines) {
    size_t nl = text.find('\n', from);
    if (nl == std::string::npos) nl = text.size();
    size_t end = nl;
    if (end > from && text[end - 1] == '\r') --end;
    if (end - from > kMaxHelpLineBytes) {
      end = from + kMaxHelpLineBytes;
      // Back to the start of a UTF-8 character.
      while (end > from && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    }
    lines.push_back(text.substr(from, end - from));
    from = nl + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace game
