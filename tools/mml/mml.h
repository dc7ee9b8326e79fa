// A small music notation compiled into standard MIDI files.
//
// A source is a list of lines. A line starts with a track label (a letter,
// then letters or digits) followed by the track's commands; a line starting
// with blanks continues the previous label. ';' starts a comment. Lines with
// the same label are joined into one track, in order.
//
// Commands inside a track (notes are lower case, settings mostly too):
//   c d e f g a b   note, then '+' or '#' (sharp) or '-' (flat), an optional
//                   length and dots: c4. = dotted quarter, e8, f+16
//   r               rest, with a length and dots like a note
//   n<key>[,len]    note by MIDI key number (for drums)
//   &               tie: c4&8 or c4&c8 holds the note on
//   {...}len        chord: the notes inside sound together for len
//   l<len>          default length (1, 2, 4, 8, 16, 32, also 3, 6, 12, 24...)
//   o<0-9>  > <     octave (o4 holds middle C), one octave up, one down
//   t<bpm>          tempo, quarter notes per minute (may have a fraction)
//   v<0-127>        note velocity
//   q<1-8>          gate: the note sounds for q/8 of its length
//   @<0-127>        instrument (General MIDI program, counted from 0)
//   C<1-16>         MIDI channel of the track (10 is percussion)
//   V<0-127>        channel volume, P<0-127> pan (64 = centre)
//   [ ... ]n        repeat the enclosed part n times (default 2); may nest
//
// The result is a format-1 file, 480 ticks per quarter note: track 0 holds
// the tempo map, then one track per label in the order the labels appear.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mml {

inline constexpr int kTicksPerQuarter = 480;

// A mistake in a source, with the line it was found on.
class Error : public std::runtime_error {
 public:
  Error(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

// Compiles a source into the bytes of a MIDI file; throws Error.
std::vector<std::uint8_t> Compile(std::string_view source);

}  // namespace mml
