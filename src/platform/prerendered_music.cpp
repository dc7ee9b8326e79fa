/*
 * Stores and replays rendered music as a fixed-size header followed by raw samples. RenderedKey
 * ties a file to its inputs, and RenderedPiece::Open refuses a file whose header or length does
 * not match. After that, Next hands out the samples in order and counts the bytes, a count that
 * Ended compares with the header.
 */
#include "platform/prerendered_music.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace plat {
namespace {

constexpr char kMagic[8] = {'P', 'V', 'M', 'U', 'S', 'I', 'C', '1'};
// Read a few seconds' worth of device buffers per read of the file.
constexpr size_t kReadBuffer = 64 * 1024;

// Low byte first, whatever the host's order: 44100 (0xAC44) in four bytes is 44 AC 00 00. The
// pointer moves past what was written.
void Put(uint8_t*& p, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t Get(const uint8_t*& p, int bytes) {
  uint64_t v = 0;
  // Widened before the shift, since shifting a promoted int by 32 or more is undefined.
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(*p++) << (8 * i);
  return v;
}

// FNV-1a, 64 bits.
void Hash(uint64_t& h, const void* data, size_t n) {
  const auto* b = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 0x100000001B3ull;
  }
}

}  // namespace

uint64_t RenderedKey(const std::vector<char>& piece, const std::string& fontPath, uint64_t fontBytes,
                     const std::string& settings) {
  uint64_t h = 0xCBF29CE484222325ull;
  // The lengths go in first so that bytes moving from one field to the next change the input: "ab"
  // with "c" differs from "a" with "bc". Changing what is hashed, or its order, invalidates files
  // already rendered.
  const uint64_t sizes[3] = {piece.size(), fontPath.size(), settings.size()};
  Hash(h, sizes, sizeof sizes);
  Hash(h, piece.data(), piece.size());
  Hash(h, fontPath.data(), fontPath.size());
  Hash(h, &fontBytes, sizeof fontBytes);
  Hash(h, settings.data(), settings.size());
  return h;
}

std::string RenderedPathFor(const std::string& piecePath) {
  return std::filesystem::path(piecePath).replace_extension(".pcm").string();
}

bool WriteRenderedHeader(std::FILE* f, const RenderedHeader& h) {
  uint8_t buf[kRenderedHeaderBytes];
  std::memcpy(buf, kMagic, sizeof kMagic);
  uint8_t* p = buf + sizeof kMagic;
  // Order and widths must match the reads in Open, and with the magic they fill the buffer
  // exactly.
  Put(p, h.key, 8);
  Put(p, h.frequency, 4);
  Put(p, h.endBytes, 8);
  Put(p, h.dataBytes, 8);
  return std::fwrite(buf, 1, sizeof buf, f) == sizeof buf;
}

std::unique_ptr<RenderedPiece> RenderedPiece::Open(const std::string& path, uint64_t key, int frequency) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  uint8_t buf[kRenderedHeaderBytes];
  RenderedHeader h;
  bool ok = std::fread(buf, 1, sizeof buf, f) == sizeof buf && std::memcmp(buf, kMagic, sizeof kMagic) == 0;
  if (ok) {
    const uint8_t* p = buf + sizeof kMagic;
    h.key = Get(p, 8);
    h.frequency = static_cast<uint32_t>(Get(p, 4));
    h.endBytes = Get(p, 8);
    h.dataBytes = Get(p, 8);
    // The length must fit exactly: 400 bytes of samples need a 436-byte file. The size comparison
    // before the subtraction keeps it from wrapping around.
    ok = h.key == key && static_cast<int>(h.frequency) == frequency && h.dataBytes % kRenderedBytesPerFrame == 0 &&
         h.endBytes <= h.dataBytes && size >= kRenderedHeaderBytes && size - kRenderedHeaderBytes == h.dataBytes;
  }
  if (!ok) {
    std::fclose(f);
    return nullptr;
  }
  std::setvbuf(f, nullptr, _IOFBF, kReadBuffer);
  // From here the object owns the open file and closes it in its destructor.
  return std::unique_ptr<RenderedPiece>(new RenderedPiece(f, h, static_cast<long>(kRenderedHeaderBytes)));
}

RenderedPiece::~RenderedPiece() { std::fclose(file_); }

void RenderedPiece::Next(uint8_t* out, size_t bytes) {
  size_t got = 0;
  // handed_ can pass dataBytes, so this test also protects the subtraction below.
  if (handed_ < header_.dataBytes) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(bytes, header_.dataBytes - handed_));
    got = std::fread(out, 1, want, file_);
    // A failed read leaves silence and the file where the next bytes are.
    if (got < want) std::fseek(file_, dataAt_ + static_cast<long>(handed_ + bytes), SEEK_SET);
  }
  // With 1000 bytes of samples, 800 handed out and 512 requested, 200 are read and 312 zeroed.
  if (got < bytes) std::memset(out + got, 0, bytes - got);
  // Counts silence too, so Ended() still becomes true when reads fail.
  handed_ += bytes;
}

}  // namespace plat
