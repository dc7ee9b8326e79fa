// A reader of standard MIDI files for the tests: notes with their times and
// the length of a piece in seconds, worked out from the events alone.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace midi_test {

// A finished note. Read adds it when its note-off arrives, so within a track notes are ordered by
// their end, and tracks follow file order.
struct Note {
  int track;
  int channel;
  int key;
  int velocity;
  std::uint32_t start;  // ticks
  std::uint32_t end;
};

struct Song {
  int format = 0;
  int division = 0;
  std::vector<Note> notes;
  // Shared by all tracks; a later event at the same tick replaces the earlier one.
  std::map<std::uint32_t, std::uint32_t> tempo;  // tick -> microseconds per quarter
  std::map<int, std::vector<int>> programs;      // channel -> programs set
  std::uint32_t end = 0;                         // last end-of-track tick
  std::vector<std::uint32_t> track_ends;         // end-of-track tick of each track

  // Seconds from the start to the given tick under the tempo map.
  double Seconds(std::uint32_t tick) const {
    // Adds up stretches of constant tempo, starting from the standard's default of 500000. A
    // change exactly at the asked tick has no effect yet. The division must not be zero.
    double seconds = 0;
    std::uint32_t at = 0, micros = 500000;
    for (auto [t, m] : tempo) {
      if (t >= tick) break;
      seconds += double(t - at) * micros / division / 1e6;
      at = t;
      micros = m;
    }
    return seconds + double(tick - at) * micros / division / 1e6;
  }
  double Length() const { return Seconds(end); }
};

inline Song Read(const std::vector<std::uint8_t>& b) {
  Song song;
  std::size_t p = 0;
  // Checks only; the cursor p, shared by these helpers, is moved by the callers.
  auto need = [&](std::size_t n) {
    if (p + n > b.size()) throw std::runtime_error("file cut short");
  };
  auto u16 = [&] { need(2); p += 2; return (b[p - 2] << 8) | b[p - 1]; };
  auto u32 = [&] { need(4); p += 4; return std::uint32_t(b[p - 4]) << 24 | b[p - 3] << 16 | b[p - 2] << 8 | b[p - 1]; };
  // Seven bits a byte, highest first, with the top bit meaning that more follows: 0x83 0x60 gives
  // 3 * 128 + 96 = 480. Four bytes are the limit.
  auto var = [&] {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      need(1);
      std::uint8_t c = b[p++];
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    throw std::runtime_error("bad variable length");
  };
  need(4);
  if (std::string(b.begin(), b.begin() + 4) != "MThd") throw std::runtime_error("no MThd");
  p = 4;
  if (u32() != 6) throw std::runtime_error("bad header length");
  song.format = u16();
  int tracks = u16();
  song.division = u16();
  for (int t = 0; t < tracks; ++t) {
    need(4);
    if (std::string(b.begin() + p, b.begin() + p + 4) != "MTrk") throw std::runtime_error("no MTrk");
    p += 4;
    std::size_t stop = u32();
    // Added in a second step because u32 has itself moved p; the length counts from behind its own
    // field.
    stop += p;
    if (stop > b.size()) throw std::runtime_error("track past the end");
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    bool ended = false;
    // Sounding notes by channel and key, each with its start tick and velocity.
    std::map<std::pair<int, int>, std::pair<std::uint32_t, int>> open;
    while (p < stop && !ended) {
      tick += var();
      need(1);
      // Running status: a byte without the top bit is already data, and the previous status stays
      // in force.
      if (b[p] & 0x80) status = b[p++];
      if (status == 0xFF) {
        need(1);
        int type = b[p++];
        std::uint32_t len = var();
        need(len);
        // Three bytes, highest first: 07 A1 20 is 500000.
        if (type == 0x51 && len == 3) song.tempo[tick] = b[p] << 16 | b[p + 1] << 8 | b[p + 2];
        if (type == 0x2F) ended = true;
        p += len;
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        p += var();
        continue;
      }
      int ch = status & 0x0F, kind = status & 0xF0;
      int d1 = b[p++];
      // Program change and channel pressure carry one data byte, the other channel messages two.
      int d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : b[p++];
      if (kind == 0xC0) song.programs[ch].push_back(d1);
      // A note-on with velocity 0 counts as a note-off.
      bool on = kind == 0x90 && d2 > 0, off = kind == 0x80 || (kind == 0x90 && d2 == 0);
      if (on) open[{ch, d1}] = {tick, d2};
      if (off) {
        auto it = open.find({ch, d1});
        if (it == open.end()) throw std::runtime_error("note off without note on");
        song.notes.push_back({t, ch, d1, it->second.second, it->second.first, tick});
        open.erase(it);
      }
    }
    // The end-of-track event must be there and must fall exactly where the chunk length says.
    if (!ended || p != stop) throw std::runtime_error("track without its end");
    if (!open.empty()) throw std::runtime_error("note left sounding");
    song.track_ends.push_back(tick);
    song.end = std::max(song.end, tick);
  }
  if (p != b.size()) throw std::runtime_error("bytes after the last track");
  return song;
}

}  // namespace midi_test
