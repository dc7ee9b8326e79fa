// The help text in the game folder: UTF-8, headings and paragraphs in the
// form the help window shows (it breaks each paragraph line to its width;
// a heading fits one line), every key explained.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Decodes UTF-8, or gives false for a malformed sequence.
bool Decode(const std::string& text, std::u32string& out) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0 || (more > 0 && i + more >= text.size())) return false;
    char32_t cp = more == 0 ? c : c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d >> 6) != 2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(cp);
    i += more + 1;
  }
  return true;
}

// Columns of a line: full-width characters take two.
int Columns(const std::u32string& line) {
  int n = 0;
  for (char32_t c : line)
    n += (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ? 2 : 1;
  return n;
}

TEST(HelpText, HeadingsFitTheHelpWindowAndTheKeysAreCovered) {
  std::ifstream in(std::string(PARVELIN_GAME_DIR) + "/Lorvanik.txt", std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(text.empty());
  std::u32string decoded;
  ASSERT_TRUE(Decode(text, decoded));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.rfind("# ", 0), 0u) << "starts with a heading";

  std::istringstream lines(text);
  std::string line;
  int number = 0;
  std::vector<std::string> headings;
  while (std::getline(lines, line)) {
    ++number;
    std::u32string wide;
    Decode(line, wide);
    if (line.rfind("# ", 0) != 0) continue;
    EXPECT_LE(Columns(wide), 80) << "line " << number;
    headings.push_back(line.substr(2));
  }
  EXPECT_GE(headings.size(), 8u);

  // Every scene and every key the game reads has its explanation.
  for (const char* word : {"ワールドマップ", "空の旅", "町", "ダンジョン", "戦闘", "セーブ", "ロード",
                           "タイトル", "プロローグ", "攻撃ゲージ", "矢印キー", "Enter", "Shift",
                           "A :", "S :", "D :", "Q・W", "E・R", "N :", "Z :", "1・2・3",
                           "s キー", "S キー", "ダブルクリック"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

}  // namespace
