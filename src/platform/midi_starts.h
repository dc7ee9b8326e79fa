// How a MIDI piece sets up each of its sixteen channels before the first
// note there: read from the file's bytes, so a synthesiser can choose each
// channel's instrument (and load its samples) before the piece plays, and
// leave the channels the piece never plays without one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace plat::midi {

struct ChannelStart {
  enum class Kind {
    Unused,   // no note and no program change
    Default,  // a note may sound before any program change (or a bank is chosen
              // first): the channel keeps what a reset gives it
    Program,  // the first event that matters is a program change to `program`
  };
  Kind kind = Kind::Unused;
  int program = 0;
};

using ChannelStarts = std::array<ChannelStart, 16>;

// Every channel Default when the bytes are not a well-formed standard MIDI
// file (so nothing is changed for a file this does not understand).
ChannelStarts ReadChannelStarts(const uint8_t* data, size_t size);

}  // namespace plat::midi
