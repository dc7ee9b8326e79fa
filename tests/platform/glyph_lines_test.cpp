#include "platform/glyph_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/text.h"

namespace {

using plat::text::glyphs::FacePtr;
using plat::text::glyphs::LinePicture;

// The bytes of a face name's installed font, read once and kept (an opened
// face reads from them).
const std::vector<unsigned char>& FontBytes(const std::string& faceName) {
  static std::map<std::string, std::vector<unsigned char>> files;
  auto it = files.find(faceName);
  if (it == files.end()) {
    std::ifstream in(plat::text::ResolveFace(faceName, false, false), std::ios::binary);
    it = files.emplace(faceName, std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {})).first;
  }
  return it->second;
}

FacePtr OpenFace(const std::string& faceName, int px, bool bold, bool italic) {
  const auto& bytes = FontBytes(faceName);
  return plat::text::glyphs::Open(bytes.data(), bytes.size(), px, bold, italic);
}

int Ink(const LinePicture& p) {
  int n = 0;
  for (uint8_t b : p.bits) n += b != 0;
  return n;
}

uint64_t Fnv(const LinePicture& p) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : p.bits) h = (h ^ (b != 0 ? 1u : 0u)) * 1099511628211ull;
  return h;
}

// Lines as the game has always shown them with the installed fonts: the
// size, the count of set pixels and a hash of the picture, taken from the
// rendering the game used before (one shaped and rendered the same way).
TEST(GlyphLines, LinesComeOutAsTheyAlwaysHave) {
  struct C {
    const char* face;
    int px;
    bool bold, italic;
    const char* text;
    int width, height, ink, lineHeight;
    uint64_t hash;
  };
  const C cases[] = {
      {"ＭＳ Ｐゴシック", 16, false, false, "レベルアップ！ HP 123", 152, 16, 364, 16, 0xa85bd90b65a203edull},
      {"ＭＳ Ｐゴシック", 16, true, false, "レベルアップ！ HP 123", 152, 16, 565, 16, 0x219f8b980b8a059cull},
      {"ＭＳ Ｐゴシック", 16, false, true, "レベルアップ！ HP 123", 154, 16, 383, 16, 0xb1b81fc7e4c2c402ull},
      {"ＭＳ Ｐ明朝", 21, true, false, "これは地球によく似た、", 202, 21, 1415, 21, 0x9631df3d23a90f56ull},
      {"ＤＦＰPOP1体", 19, false, false, "A=Item S=Magic D=Save", 243, 28, 1263, 28, 0x8db245f76d5bfbc6ull},
      {"ＤＦＰまるもじ体", 13, false, true, "fi fl AV To 経験値:0/37", 159, 14, 424, 13, 0x4b13df13fdb58a35ull},
      {"魚石行書", 40, true, true, "終", 49, 40, 546, 40, 0xc84421f1adacc059ull},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.px) + " " + c.text);
    FacePtr f = OpenFace(c.face, c.px, c.bold, c.italic);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(plat::text::glyphs::Height(*f), c.lineHeight);
    int w = 0, h = 0;
    ASSERT_TRUE(plat::text::glyphs::Measure(*f, c.text, &w, &h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    LinePicture pic;
    ASSERT_TRUE(plat::text::glyphs::Render(*f, c.text, pic));
    EXPECT_EQ(pic.width, c.width);
    EXPECT_EQ(pic.height, c.height);
    EXPECT_EQ(Ink(pic), c.ink);
    EXPECT_EQ(Fnv(pic), c.hash);
  }
}

// Bold is the regular line with every set pixel reaching a tenth of the em
// further right; italic leans an upright bar to the right, about a fifth of
// its height.
TEST(GlyphLines, BoldSmearsRightAndItalicLeans) {
  const std::string text = "漢字とかな";
  for (int px : {12, 20, 33}) {
    SCOPED_TRACE(px);
    LinePicture regular, bold, bar, italicBar;
    FacePtr r = OpenFace("ＭＳ Ｐゴシック", px, false, false);
    FacePtr b = OpenFace("ＭＳ Ｐゴシック", px, true, false);
    FacePtr i = OpenFace("ＭＳ Ｐゴシック", px, false, true);
    ASSERT_TRUE(plat::text::glyphs::Render(*r, text, regular));
    ASSERT_TRUE(plat::text::glyphs::Render(*b, text, bold));
    ASSERT_TRUE(plat::text::glyphs::Render(*r, "|", bar));
    ASSERT_TRUE(plat::text::glyphs::Render(*i, "|", italicBar));
    ASSERT_EQ(bold.height, regular.height);
    const int smear = px / 10;
    for (int y = 0; y < regular.height; ++y)
      for (int x = 0; x < std::min(regular.width, bold.width); ++x) {
        bool want = false;
        for (int k = 0; k <= smear && k <= x; ++k) want = want || regular.bits[y * regular.width + x - k] != 0;
        ASSERT_EQ(bold.bits[y * bold.width + x] != 0, want) << x << "," << y;
      }
    // The mean column of the bar's ink in each of its rows, top and bottom.
    auto lean = [](const LinePicture& p) {
      std::vector<double> at;
      for (int y = 0; y < p.height; ++y) {
        double sum = 0;
        int n = 0;
        for (int x = 0; x < p.width; ++x)
          if (p.bits[y * p.width + x] != 0) sum += x, ++n;
        if (n > 0) at.push_back(sum / n);
      }
      return at.empty() ? 0.0 : at.front() - at.back();
    };
    EXPECT_NEAR(lean(bar), 0.0, 1.0);
    EXPECT_GT(lean(italicBar), 0.12 * italicBar.height);
    EXPECT_LT(lean(italicBar), 0.3 * italicBar.height);
  }
}

// Whatever the text, the measured size is the rendered one; text with no ink
// keeps its advance; no text has no picture.
TEST(GlyphLines, MeasureAndRenderAgreeOnAnyText) {
  FacePtr f = OpenFace("ＭＳ Ｐゴシック", 16, true, true);
  ASSERT_NE(f, nullptr);
  const std::string texts[] = {"あ", "   ", "\t", "x\x01y", "\xff\xfe", "abc\xc3", "\xe3\x81", "\xed\xa0\x80",
                               "😀", "e\xcc\x81", std::string(300, 'A'), "ﾊﾟﾙ①"};
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    int w = -1, h = -1;
    ASSERT_TRUE(plat::text::glyphs::Measure(*f, t, &w, &h));
    LinePicture pic;
    ASSERT_TRUE(plat::text::glyphs::Render(*f, t, pic));
    EXPECT_EQ(pic.width, w);
    EXPECT_EQ(pic.height, h);
    EXPECT_EQ(pic.bits.size(), static_cast<size_t>(w) * h);
    EXPECT_GE(h, plat::text::glyphs::Height(*f));
  }
  LinePicture spaces;
  ASSERT_TRUE(plat::text::glyphs::Render(*f, "   ", spaces));
  EXPECT_GT(spaces.width, 0);
  EXPECT_EQ(Ink(spaces), 0);
  int w = -1, h = -1;
  ASSERT_TRUE(plat::text::glyphs::Measure(*f, "", &w, &h));
  EXPECT_EQ(w, 0);
  LinePicture none;
  EXPECT_FALSE(plat::text::glyphs::Render(*f, "", none));
  EXPECT_TRUE(none.bits.empty());
  // Bytes that are no font open nothing.
  const unsigned char junk[64] = {1, 2, 3};
  EXPECT_EQ(plat::text::glyphs::Open(junk, sizeof junk, 16, false, false), nullptr);
}

}  // namespace
