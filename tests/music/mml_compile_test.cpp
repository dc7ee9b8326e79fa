// The music compiler: exact bytes, note timing, tempo and its errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mml.h"
#include "music/midi_reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pins every byte. The division 0x01E0 is 480 ticks a quarter, and times are variable-length: 0x85
// 0x50 is 5 * 128 + 80 = 720, the quarter and the eighth together. The comment in the source
// leaves no bytes.
TEST(MmlCompile, SmallSourceGivesExactFile) {
  Bytes expected = {
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0,
      // tempo track: 120 quarter notes a minute, ends with the music at 720
      'M', 'T', 'r', 'k', 0, 0, 0, 12,
      0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x85, 0x50, 0xFF, 0x2F, 0x00,
      // track A: piano, c4 then d8 on channel 1
      'M', 'T', 'r', 'k', 0, 0, 0, 25,
      0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x00,
      0x00, 0x90, 0x3E, 0x64, 0x81, 0x70, 0x80, 0x3E, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(mml::Compile("A t120 @0 o4 l4 c d8 ; a comment\n"), expected);
}

struct Timing {
  const char* source;
  // In the order midi_test::Read returns them, by end tick, with the notes of a chord from low to
  // high.
  std::vector<std::vector<std::uint32_t>> notes;  // key, start, end
  std::uint32_t end;
};

TEST(MmlCompile, NoteTimingIsExact) {
  // Lengths are in ticks of 480 a quarter: c4. is 480 + 240 = 720, and a twelfth is 1920 / 12 =
  // 160. With q4 a quarter sounds for 240, but the next note still starts at 480. In the last case
  // the first off must come before the second on at tick 480, or the reader would find an off
  // without its note.
  const Timing cases[] = {
      {"A o4 c4. d8", {{60, 0, 720}, {62, 720, 960}}, 960},
      {"A c2.. r8 d16", {{60, 0, 1680}, {62, 1920, 2040}}, 2040},
      {"A l8 c&c4 d&16", {{60, 0, 720}, {62, 720, 1080}}, 1080},
      {"A l12 cde f4", {{60, 0, 160}, {62, 160, 320}, {64, 320, 480}, {65, 480, 960}}, 960},
      {"A q4 c4 q8 >c-4 <<b+", {{60, 0, 240}, {71, 480, 960}, {60, 960, 1440}}, 1440},
      {"A [c8 [d16]2]2", {{60, 0, 240}, {62, 240, 360}, {62, 360, 480},
                          {60, 480, 720}, {62, 720, 840}, {62, 840, 960}}, 960},
      {"A {ceg}2 {c>c}4", {{60, 0, 960}, {64, 0, 960}, {67, 0, 960}, {60, 960, 1440},
                           {72, 960, 1440}}, 1440},
      {"A l8. c n36,4 d", {{60, 0, 360}, {36, 360, 840}, {62, 840, 1200}}, 1200},
      {"A c4 c4", {{60, 0, 480}, {60, 480, 960}}, 960},
  };
  for (const Timing& c : cases) {
    SCOPED_TRACE(c.source);
    midi_test::Song song = midi_test::Read(mml::Compile(c.source));
    // The loop below indexes both lists, so the counts must agree first; a mismatch ends the whole
    // test.
    ASSERT_EQ(song.notes.size(), c.notes.size());
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_EQ(static_cast<std::uint32_t>(song.notes[i].key), c.notes[i][0]) << i;
      EXPECT_EQ(song.notes[i].start, c.notes[i][1]) << i;
      EXPECT_EQ(song.notes[i].end, c.notes[i][2]) << i;
    }
    EXPECT_EQ(song.end, c.end);
  }
}

TEST(MmlCompile, TempoChangesAndTracksLineUp) {
  // Two tracks, a tempo change half way; the channels follow the labels
  // (skipping percussion) unless a track names its own.
  const char* source =
      "Lead t150 @73 c2 t90 c2\n"
      "Bass @32 < c1\n"
      "  d1 ; a continued line\n"
      "Drum C10 n36,1\n";
  midi_test::Song song = midi_test::Read(mml::Compile(source));
  EXPECT_EQ(song.format, 1);
  EXPECT_EQ(song.division, 480);
  // A minute divided by the tempo, in microseconds: 60000000 / 150 = 400000, and 60000000 / 90
  // rounds to 666667.
  std::map<std::uint32_t, std::uint32_t> tempo = {{0, 400000}, {960, 666667}};
  EXPECT_EQ(song.tempo, tempo);
  EXPECT_EQ(song.end, 3840u);
  EXPECT_NEAR(song.Seconds(960), 0.8, 1e-9);
  // The first 960 ticks are two quarters of 0.4 s; the other 2880, up to the end of the bass, are
  // six quarters at the slower tempo.
  EXPECT_NEAR(song.Length(), 0.8 + 0.666667 * 6, 1e-6);
  ASSERT_EQ(song.notes.size(), 5u);
  // Notes 0 and 1 are the lead, 2 and 3 the bass, 4 the drum. The source counts channels from 1,
  // so C10 is read back as 9.
  EXPECT_EQ(song.notes[2].channel, 1);
  EXPECT_EQ(song.notes[3].start, 1920u);
  EXPECT_EQ(song.notes[4].channel, 9);
  EXPECT_EQ(song.programs[0], std::vector<int>{73});
  EXPECT_EQ(song.programs[1], std::vector<int>{32});
}

TEST(MmlCompile, BadInputNamesItsLine) {
  struct Bad {
    const char* source;
    // Counted from 1. For the unclosed '[' it is the last line, where the input ends, and not the
    // line of the bracket.
    int line;
    const char* words;
  } cases[] = {
      {"A c d\nB c x4\n", 2, "unknown command 'x'"},
      {"A c7\n", 1, "does not divide"},
      {"A\n  c\n  v200\n", 3, "v must lie between 0 and 127"},
      {"  c d\n", 1, "before any track label"},
      {"A [c d\n  e f\n", 2, "'[' without ']'"},
      {"A c ]\n", 1, "']' without '['"},
      {"A c4&d4\n", 1, "same pitch"},
      {"A o9 b\n", 1, "MIDI range"},
      {"A {ce4}\n", 1, "inside a chord"},
      {"A c\nB c C3\n", 2, "channel is set before"},
      {"A t5\n", 1, "tempo"},
      {"A @\n", 1, "number is expected"},
      {"; only a comment\n", 1, "no tracks"},
      {"A: c\n", 1, "followed by a blank"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      mml::Compile(c.source);
      // Not fatal, so the remaining cases still run when one source compiles without an error.
      ADD_FAILURE() << "no error";
    } catch (const mml::Error& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with its line number.
      EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
    }
  }
}

}  // namespace
