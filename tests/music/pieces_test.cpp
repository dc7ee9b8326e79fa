// The twenty pieces in the game folder: valid files, within the lengths the
// scenes rely on, audible, with instruments chosen, loops ending on a bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "music/midi_reader.h"

namespace {

struct Piece {
  const char* file;
  bool loops;
  double min_seconds;
  double max_seconds;
};

// Once-only pieces are followed by fixed waits: the jingle must be over
// before 8.5 s, the item and level-up pieces within 2 s, the victory within
// 3 s, the learning piece about a second, game over within 9 s.
const Piece kPieces[] = {
    {"Jingle.mid", false, 4.0, 8.5},     {"Opening.mid", true, 20, 120},
    {"Start.mid", true, 25, 120},        {"Map.mid", true, 20, 120},
    {"Battle.mid", true, 15, 120},       {"ItemBGM.mid", false, 0.5, 2.0},
    {"TTaosita.mid", false, 1.0, 3.0},   {"Oboeta.mid", false, 0.5, 1.5},
    {"LvUp.mid", false, 0.5, 2.0},       {"GameOver.mid", false, 4.0, 9.0},
    {"Boss1.mid", true, 15, 120},        {"Boss2.mid", true, 15, 120},
    {"Dang1.mid", true, 15, 120},        {"Dang2.mid", true, 15, 120},
    {"Dang3.mid", true, 15, 120},        {"Matims1.mid", true, 15, 120},
    {"Kyuden.mid", true, 15, 120},       {"Other1.mid", true, 15, 120},
    {"Other2.mid", true, 15, 120},       {"Ending.mid", true, 15, 120},
};

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MusicPieces, EachFitsItsScene) {
  for (const Piece& piece : kPieces) {
    SCOPED_TRACE(piece.file);
    std::vector<std::uint8_t> bytes = ReadFile(std::string(PARVELIN_GAME_DIR) + "/" + piece.file);
    ASSERT_FALSE(bytes.empty()) << "missing from the game folder";
    midi_test::Song song;
    ASSERT_NO_THROW(song = midi_test::Read(bytes));
    EXPECT_EQ(song.format, 1);
    EXPECT_GE(song.Length(), piece.min_seconds);
    EXPECT_LE(song.Length(), piece.max_seconds);

    // Every part keeps to the same bars: a miscounted bar shows as a track
    // ending early or late.
    for (std::uint32_t track_end : song.track_ends) EXPECT_EQ(track_end, song.end);

    ASSERT_FALSE(song.notes.empty());
    std::set<int> melodic;
    std::uint32_t last_off = 0;
    for (const midi_test::Note& n : song.notes) {
      EXPECT_GT(n.velocity, 30) << "a note too quiet to hear";
      if (n.channel != 9) melodic.insert(n.channel);
      last_off = std::max(last_off, n.end);
    }
    for (int channel : melodic) EXPECT_EQ(song.programs.count(channel), 1u) << "channel " << channel;

    if (piece.loops) {
      // A loop restarts from its beginning: it ends on a bar line of four
      // beats with no more than one bar of silence before the restart.
      EXPECT_EQ(song.end % (4u * song.division), 0u);
      EXPECT_LE(song.end - last_off, 4u * song.division);
    } else {
      EXPECT_EQ(song.end, last_off) << "silence after the last note";
    }
  }
}

}  // namespace
