// Music rendered when the game is built, played instead of the synthesiser.
//
// The synthesiser renders each piece the same way every time it plays: it is
// reset before the piece, its channels are prepared the same way, and it
// renders one device buffer per call. So the build renders every piece once,
// with the very settings and SoundFont the sound backend uses, into a file
// beside the piece (Battle.mid: Battle.pcm), and the backend plays that file
// while the piece plays instead of rendering it again, which costs a copy
// instead of the synthesiser's work. The file records the buffer after which
// the piece has played to its end, so the game hears of the end at the same
// buffer as with the synthesiser, and the notes that ring on after it.
//
// A file is used only for the piece, SoundFont and settings it was made
// from: its key is a hash of the piece's bytes, the SoundFont's path and
// size and the settings. Anything else (another piece under the same name, a
// changed SoundFont, another device format) plays through the synthesiser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The device format of a rendered file: 16-bit stereo at this rate.
inline constexpr int kRenderedFrequency = 44100;
inline constexpr int kRenderedBytesPerFrame = 4;
// The header's length in the file: the samples begin after it.
inline constexpr size_t kRenderedHeaderBytes = 8 + 8 + 4 + 8 + 8;

// The header of a rendered file, followed by the samples (little-endian
// 16-bit, left and right).
struct RenderedHeader {
  uint64_t key = 0;
  uint32_t frequency = kRenderedFrequency;
  uint64_t endBytes = 0;   // the piece has played to its end once this much is handed out
  uint64_t dataBytes = 0;  // the samples that follow, the last notes dying away included
};

// The key of a piece rendered from `piece` with the SoundFont at `fontPath`
// of `fontBytes` bytes and the synthesiser `settings` (a description of them).
uint64_t RenderedKey(const std::vector<char>& piece, const std::string& fontPath, uint64_t fontBytes,
                     const std::string& settings);

// The rendered file of a piece: the same name with .pcm for its extension.
std::string RenderedPathFor(const std::string& piecePath);

// Writes the header; false on a write error.
bool WriteRenderedHeader(std::FILE* f, const RenderedHeader& h);

// A rendered piece being played: read in order from its file.
class RenderedPiece {
 public:
  // The file at `path` when its header is whole, its key is `key`, its rate
  // is `frequency` and it holds the samples it announces; else null.
  static std::unique_ptr<RenderedPiece> Open(const std::string& path, uint64_t key, int frequency);
  ~RenderedPiece();
  RenderedPiece(const RenderedPiece&) = delete;
  RenderedPiece& operator=(const RenderedPiece&) = delete;

  // Fills `out` with the next `bytes` bytes of the music (silence past its
  // end or where the file cannot be read).
  void Next(uint8_t* out, size_t bytes);
  // Whether what has been handed out so far reaches the piece's end.
  bool Ended() const { return handed_ >= header_.endBytes; }
  const RenderedHeader& Header() const { return header_; }

 private:
  RenderedPiece(std::FILE* f, const RenderedHeader& h, long dataAt) : file_(f), header_(h), dataAt_(dataAt) {}
  std::FILE* file_;
  RenderedHeader header_;
  long dataAt_;
  uint64_t handed_ = 0;  // bytes handed out since the start
};

}  // namespace plat
