// A small synthesiser for the battle's sound effects: square waves with a
// pitch sweep and noise, each shaped by an envelope, mixed and written as
// 16-bit mono PCM WAV.
//
// A definition is a list of lines (';' starts a comment):
//   length <ms>                     length of the effect
//   square <from Hz> <to Hz> <level> [options]
//   noise <level> [options]
// with options
//   attack <ms>    rise from silence to the level (default 0)
//   decay <ms>     then a fall to silence over this time (default: to the end)
//   duty <0-1>     share of the square's period spent high (default 0.5)
//   smooth <0-1>   a one-pole low-pass on the noise; 0 is none, near 1 dull
//   hold <samples> noise: keep each random value this many samples
// The pitch sweep of a square is exponential from the first to the second
// frequency over the layer's sounding time.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sfx {

inline constexpr int kSampleRate = 22050;

class Error : public std::runtime_error {
 public:
  Error(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

// The samples of a definition; throws Error.
std::vector<std::int16_t> Synthesise(std::string_view definition);

// The bytes of a WAV file holding the samples (mono, 16 bits, kSampleRate).
std::vector<std::uint8_t> WaveFile(const std::vector<std::int16_t>& samples);

}  // namespace sfx
