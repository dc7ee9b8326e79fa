/*
 * Breaks UTF-8 text into lines that fit a width, as judged by the caller's measure function.
 * WrapText cuts the text at line feeds, has Pieces split each paragraph into unbreakable units,
 * and adds them greedily to the current line until the next one would not fit.
 */
#include "platform/wrap.h"

namespace plat {

namespace {
// Length from the UTF-8 lead byte, so 0xE3 gives 3. A stray continuation byte counts as 1, which
// keeps the loop in Pieces advancing.
size_t CharLen(unsigned char c) { return c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

// Pieces that may not be split: a run of ASCII non-blanks, or one wide character.
std::vector<std::string> Pieces(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == ' ') {
      size_t j = i;
      while (j < line.size() && line[j] == ' ') ++j;
      out.push_back(line.substr(i, j - i));
      i = j;
    } else if (c < 0x80) {
      size_t j = i;
      while (j < line.size() && static_cast<unsigned char>(line[j]) < 0x80 && line[j] != ' ') ++j;
      out.push_back(line.substr(i, j - i));
      i = j;
    } else {
      const size_t n = CharLen(c);
      out.push_back(line.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width,
                                  const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    std::string cur;
    for (const std::string& piece : Pieces(para)) {
      if (piece[0] == ' ') {
        if (!cur.empty()) cur += piece;  // blanks at a line start are dropped
        continue;
      }
      const std::string trial = cur + piece;
      // A piece wider than the width still gets a line of its own, since an empty line accepts
      // anything. With one unit per character and width 5, "ab cd ef" gives "ab cd" and "ef".
      if (!cur.empty() && measure(TrimRight(trial)) > width) {
        lines.push_back(TrimRight(cur));
        cur = piece;
      } else {
        cur = trial;
      }
    }
    // Runs for empty paragraphs too, so empty text yields one empty line and a final line feed
    // adds another.
    lines.push_back(TrimRight(cur));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace plat
