#include "platform/midi_starts.h"

#include <limits>
#include <optional>

namespace plat::midi {

namespace {

// Where an event lies: its tick, then (within one track) its place in it.
struct At {
  int64_t tick = std::numeric_limits<int64_t>::max();
  int track = -1;
  int64_t index = 0;
  bool Set() const { return track >= 0; }
};

// a certainly comes before b: an earlier tick, or the same tick earlier in
// the same track (the order of two tracks' events at one tick is the
// player's affair, so neither counts as first).
bool SurelyBefore(const At& a, const At& b) {
  if (!a.Set()) return false;
  if (!b.Set()) return true;
  if (a.tick != b.tick) return a.tick < b.tick;
  return a.track == b.track && a.index < b.index;
}

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Has(size_t k) const { return k <= n_ - at_; }
  size_t Pos() const { return at_; }
  uint8_t Byte() { return p_[at_++]; }
  uint32_t Be32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return v;
  }
  uint16_t Be16() {
    const uint16_t hi = Byte();
    return static_cast<uint16_t>((hi << 8) | Byte());
  }
  // A variable-length quantity of at most four bytes.
  std::optional<uint32_t> Vlq() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      if (!Has(1)) return std::nullopt;
      const uint8_t b = Byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    return std::nullopt;
  }
  bool Skip(size_t k) {
    if (!Has(k)) return false;
    at_ += k;
    return true;
  }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
};

struct Firsts {
  At note, program, bank;
  int programNumber = 0;
};

// Reads one track's events into the channels' first notes, program changes
// and bank selections. False when the track is malformed.
bool ReadTrack(Reader& r, size_t end, int track, std::array<Firsts, 16>& ch) {
  int64_t tick = 0, index = 0;
  uint8_t status = 0;
  while (r.Pos() < end) {
    const auto delta = r.Vlq();
    if (!delta || !r.Has(1)) return false;
    tick += *delta;
    uint8_t b = r.Byte();
    if (b == 0xFF) {  // meta event
      if (!r.Has(1)) return false;
      r.Byte();
      const auto len = r.Vlq();
      if (!len || !r.Skip(*len)) return false;
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {  // system exclusive
      const auto len = r.Vlq();
      if (!len || !r.Skip(*len)) return false;
      continue;
    }
    uint8_t first;
    if (b & 0x80) {
      if (b >= 0xF0) return false;  // no other system message belongs in a file
      status = b;
      if (!r.Has(1)) return false;
      first = r.Byte();
    } else {
      if (status == 0) return false;  // running status with none to run on
      first = b;
    }
    const int type = status >> 4, c = status & 0x0F;
    const bool oneByte = type == 0xC || type == 0xD;
    uint8_t second = 0;
    if (!oneByte) {
      if (!r.Has(1)) return false;
      second = r.Byte();
    }
    const At here{tick, track, index++};
    Firsts& f = ch[c];
    if (type == 0x9 && second > 0 && SurelyBefore(here, f.note)) f.note = here;
    if (type == 0xC && SurelyBefore(here, f.program)) {
      f.program = here;
      f.programNumber = first & 0x7F;
    }
    if (type == 0xB && (first == 0 || first == 32) && SurelyBefore(here, f.bank)) f.bank = here;
  }
  return r.Pos() == end;
}

}  // namespace

ChannelStarts ReadChannelStarts(const uint8_t* data, size_t size) {
  ChannelStarts out;
  ChannelStarts unknown;
  unknown.fill({ChannelStart::Kind::Default, 0});
  Reader r(data, size);
  if (!r.Has(14) || r.Byte() != 'M' || r.Byte() != 'T' || r.Byte() != 'h' || r.Byte() != 'd') return unknown;
  const uint32_t headerLength = r.Be32();
  if (headerLength < 6 || !r.Has(headerLength)) return unknown;
  r.Be16();  // format
  const int tracks = r.Be16();
  if (!r.Skip(headerLength - 4)) return unknown;
  std::array<Firsts, 16> ch;
  for (int t = 0; t < tracks; ++t) {
    if (!r.Has(8)) return unknown;
    const bool isTrack = r.Byte() == 'M' && r.Byte() == 'T' && r.Byte() == 'r' && r.Byte() == 'k';
    const uint32_t length = r.Be32();
    if (!r.Has(length)) return unknown;
    if (!isTrack) {  // a chunk of another kind is skipped
      r.Skip(length);
      --t;
      continue;
    }
    if (!ReadTrack(r, r.Pos() + length, t, ch)) return unknown;
  }
  for (int c = 0; c < 16; ++c) {
    const Firsts& f = ch[c];
    if (!f.note.Set() && !f.program.Set()) continue;  // Unused
    const bool programFirst = SurelyBefore(f.program, f.note) && !(f.bank.Set() && !SurelyBefore(f.program, f.bank));
    out[c] = programFirst ? ChannelStart{ChannelStart::Kind::Program, f.programNumber}
                          : ChannelStart{ChannelStart::Kind::Default, 0};
  }
  return out;
}

}  // namespace plat::midi
