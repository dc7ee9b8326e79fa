// The effect synthesiser and the three effects in the game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sfx.h"

namespace {

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

// The samples of a mono 16-bit WAV file, after checking its header.
std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& b) {
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Le(b, 16, 4), 16u);
  EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
  EXPECT_EQ(Le(b, 22, 2), 1u);  // mono
  EXPECT_EQ(Le(b, 24, 4), 22050u);
  EXPECT_EQ(Le(b, 28, 4), 44100u);
  EXPECT_EQ(Le(b, 32, 2), 2u);
  EXPECT_EQ(Le(b, 34, 2), 16u);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(Le(b, 40, 4), b.size() - 44);
  std::vector<std::int16_t> s;
  for (std::size_t i = 44; i + 1 < b.size(); i += 2) s.push_back(static_cast<std::int16_t>(Le(b, i, 2)));
  return s;
}

TEST(SoundSynth, SquareHasExactPeriodAndEnvelope) {
  // 441 Hz at 22050 samples a second: 50 samples a period, half of them high.
  std::vector<std::int16_t> s = sfx::Synthesise("length 100\nsquare 441 441 0.5 attack 10 decay 50\n");
  ASSERT_EQ(s.size(), 2205u);
  std::vector<std::int16_t> round_trip = Samples(sfx::WaveFile(s));
  EXPECT_EQ(round_trip, s);
  for (std::size_t i = 300; i < 1300; ++i) EXPECT_EQ(s[i] > 0, i % 50 < 25) << i;
  EXPECT_EQ(s[0], 0);                               // the attack starts silent
  EXPECT_NEAR(s[221], 16383, 10);                   // full level at 10 ms
  EXPECT_NEAR(std::abs(s[220 + 551]), 8192, 20);    // half way down the decay
  for (std::size_t i = 1323; i < s.size(); ++i) EXPECT_EQ(s[i], 0) << i;  // over after 60 ms
}

TEST(SoundSynth, SweepAndNoise) {
  std::vector<std::int16_t> sweep = sfx::Synthesise("length 200\nsquare 2000 100 0.5\n");
  auto crossings = [&](std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (sweep[i - 1] > 0) != (sweep[i] > 0);
    return n;
  };
  EXPECT_GT(crossings(0, 400), 4 * crossings(3900, 4300));  // the pitch falls

  const char* noisy = "length 50\nnoise 0.8 hold 3\n";
  std::vector<std::int16_t> a = sfx::Synthesise(noisy), b = sfx::Synthesise(noisy);
  EXPECT_EQ(a, b);  // the same definition renders the same file
  // Each random value is held for three samples: the sign can only turn at
  // the start of a group, and it does so about every other group.
  std::size_t turns = 0;
  for (std::size_t i = 1; i < a.size(); ++i) {
    bool turned = (a[i] > 0) != (a[i - 1] > 0) && a[i] != 0 && a[i - 1] != 0;
    if (i % 3 != 0) {
      EXPECT_FALSE(turned) << i;
    }
    turns += turned;
  }
  EXPECT_GT(turns, a.size() / 12);
}

TEST(SoundSynth, BadDefinitionNamesItsLine) {
  struct Bad {
    const char* text;
    int line;
    const char* words;
  } cases[] = {
      {"length 100\nsaw 100 200 0.5\n", 2, "unknown line"},
      {"length 100\n; comment\nsquare 100 x 0.5\n", 3, "no number"},
      {"length 100\nnoise 1.5\n", 2, "the level must lie"},
      {"length 100\nnoise 0.5 echo 3\n", 2, "unknown option"},
      {"noise 0.5\n", 1, "no length"},
      {"length 100\n", 1, "no layers"},
      {"length 0\n", 1, "length must lie"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      sfx::Synthesise(c.text);
      ADD_FAILURE() << "no error";
    } catch (const sfx::Error& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
    }
  }
}

TEST(SoundEffects, ThreeShortAudibleFiles) {
  for (const char* name : {"Snd01.wav", "Snd02.wav", "Snd03.wav"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(PARVELIN_GAME_DIR) + "/" + name, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 44u);
    std::vector<std::int16_t> s = Samples(bytes);
    EXPECT_LT(s.size(), 22050u / 2);  // well under half a second
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    // Heard at about the music's loudness, with room left under full scale.
    EXPECT_GT(peak, 2000);
    EXPECT_LT(peak, 16384);
    EXPECT_LT(std::abs(int(s.back())), 200);  // ends quietly, without a click
  }
}

}  // namespace
