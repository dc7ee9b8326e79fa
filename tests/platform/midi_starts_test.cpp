#include "platform/midi_starts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plat::midi {
namespace {

using Kind = ChannelStart::Kind;
using Bytes = std::vector<uint8_t>;

// A standard MIDI file of the given tracks (each the events after MTrk's
// length, end of track included by the caller where wanted).
Bytes File(const std::vector<Bytes>& tracks) {
  Bytes f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<uint8_t>(tracks.size()), 0, 96};
  for (const Bytes& t : tracks) {
    const uint32_t n = static_cast<uint32_t>(t.size());
    f.insert(f.end(), {'M', 'T', 'r', 'k', static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                       static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    f.insert(f.end(), t.begin(), t.end());
  }
  return f;
}

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

ChannelStarts Read(const Bytes& f) { return ReadChannelStarts(f.data(), f.size()); }

TEST(MidiChannelStarts, EachChannelByItsFirstEventThatMatters) {
  const Bytes f = File({
      Cat({// channel 0: tempo meta, then program 61, then a note
           {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
           {0x00, 0xC0, 61},
           {0x00, 0x90, 60, 100},
           // channel 9: a note with no program (the drum kit a reset gives)
           {0x10, 0x99, 36, 90},
           // channel 2: note-ons of velocity 0 (note-offs, the second by
           // running status) do not count; program 33, then 34 by running
           // status, then a note
           {0x00, 0x92, 40, 0},
           {0x00, 41, 0},
           {0x00, 0xB2, 7, 100},
           {0x00, 0xC2, 33},
           {0x00, 34},
           {0x00, 0x92, 40, 80},
           // channel 3: a bank is chosen before the program
           {0x00, 0xB3, 0, 1},
           {0x00, 0xC3, 5},
           {0x00, 0x93, 50, 80},
           // channel 4: only a controller
           {0x00, 0xB4, 10, 64},
           // a system exclusive message in between
           {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7},
           // channel 5: a note, later a program
           {0x00, 0x95, 50, 80},
           {0x60, 0xC5, 12},
           kEnd}),
  });
  const ChannelStarts s = Read(f);
  EXPECT_EQ(s[0].kind, Kind::Program);
  EXPECT_EQ(s[0].program, 61);
  EXPECT_EQ(s[9].kind, Kind::Default);
  EXPECT_EQ(s[2].kind, Kind::Program);
  EXPECT_EQ(s[2].program, 33);
  EXPECT_EQ(s[3].kind, Kind::Default);
  EXPECT_EQ(s[4].kind, Kind::Unused);
  EXPECT_EQ(s[5].kind, Kind::Default);
  EXPECT_EQ(s[1].kind, Kind::Unused);
  EXPECT_EQ(s[15].kind, Kind::Unused);
}

TEST(MidiChannelStarts, TracksAreOrderedByTickAndATieBetweenTracksIsNoOrder) {
  // Track 1 chooses channel 1's program, then channel 0's, both at tick 0;
  // track 2 plays channel 1 at tick 0 (as its second event) and channel 0
  // at tick 10.
  const Bytes f = File({
      Cat({{0x00, 0xC1, 30}, {0x00, 0xC0, 20}, kEnd}),
      Cat({{0x00, 0xB1, 7, 100}, {0x00, 0x91, 60, 90}, {0x0A, 0x90, 60, 90}, kEnd}),
  });
  const ChannelStarts s = Read(f);
  EXPECT_EQ(s[0].kind, Kind::Program);
  EXPECT_EQ(s[0].program, 20);
  EXPECT_EQ(s[1].kind, Kind::Default);  // the same tick in two tracks
}

TEST(MidiChannelStarts, AFileItCannotReadLeavesEveryChannelAsItIs) {
  const Bytes good = File({Cat({{0x00, 0xC0, 20}, {0x00, 0x90, 60, 90}, kEnd})});
  ASSERT_EQ(Read(good)[0].kind, Kind::Program);
  const std::vector<Bytes> bad = {
      {},
      Bytes(good.begin(), good.begin() + 20),                      // cut inside the track
      File({Cat({{0x00, 0x40, 1}, kEnd})}),                        // running status with no status
      File({Cat({{0x00, 0xC0}})}),                                 // a program change without its number
      File({Cat({{0x00, 0xFF, 0x01, 0x7F}})}),                     // a meta event longer than the track
      File({Cat({{0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xC0, 1}, kEnd})}),  // a delta of five bytes
      Cat({{'R', 'I', 'F', 'F'}, Bytes(good.begin() + 4, good.end())}),
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    const ChannelStarts s = Read(bad[i]);
    for (int c = 0; c < 16; ++c) {
      ASSERT_EQ(s[c].kind, Kind::Default) << "file " << i << " channel " << c;
    }
  }
}

}  // namespace
}  // namespace plat::midi
