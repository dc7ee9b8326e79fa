// Renders pieces of music the way the sound backend plays them, into the
// files it plays instead of the synthesiser (platform/prerendered_music.h).
//
//   parvelin-prerender PIECE.mid...
//
// Each piece's file is written beside it (Battle.mid: Battle.pcm). Without a
// SoundFont nothing is written and the game renders its music as it plays.
#include <fluidsynth.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/midi_starts.h"
#include "platform/prerendered_music.h"
#include "platform/sdl/lean_synth.h"
#include "platform/soundfont.h"

namespace {

constexpr int kBufferFrames = 1024;  // the device buffer the backend asks for
constexpr size_t kBufferBytes = static_cast<size_t>(kBufferFrames) * plat::kRenderedBytesPerFrame;
// The longest a piece and its last notes may last.
constexpr size_t kMostBuffers = static_cast<size_t>(600) * plat::kRenderedFrequency / kBufferFrames;

void Quiet(int, const char*, void*) {}

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), {});
}

// Plays the piece as the backend does when it opens and plays it: a reset,
// the player, the channels prepared, then one buffer per call until the
// piece has played to its end and its last voice is silent.
bool Render(fluid_synth_t* sy, const std::vector<char>& piece, std::vector<int16_t>& out, uint64_t& endBytes) {
  out.clear();
  endBytes = 0;
  fluid_synth_system_reset(sy);
  fluid_player_t* pl = plat::sdl::LoadPiece(sy, piece.data(), piece.size());
  if (!pl) return false;
  if (fluid_player_play(pl) != FLUID_OK) {
    delete_fluid_player(pl);
    return false;
  }
  int ticks = 0;
  for (size_t b = 0; b < kMostBuffers; ++b) {
    out.resize((b + 1) * kBufferBytes / sizeof(int16_t));
    int16_t* o = out.data() + b * kBufferBytes / sizeof(int16_t);
    fluid_synth_write_s16(sy, kBufferFrames, o, 0, 2, o, 1, 2);
    if (endBytes == 0 && plat::sdl::PlayedToEnd(pl, ticks)) endBytes = (b + 1) * kBufferBytes;
    if (endBytes != 0 && fluid_synth_get_active_voice_count(sy) == 0) break;
  }
  fluid_player_stop(pl);
  delete_fluid_player(pl);
  if (endBytes == 0) endBytes = out.size() * sizeof(int16_t);
  return true;
}

bool Write(const std::string& path, const plat::RenderedHeader& h, const std::vector<int16_t>& samples) {
  const std::string tmp = path + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  // Little-endian samples, as the file says.
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto v = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<uint8_t>(v);
    bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  bool ok = plat::WriteRenderedHeader(f, h) && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: parvelin-prerender PIECE.mid...\n");
    return 2;
  }
  const std::string font = plat::FindSoundFont();
  if (font.empty()) {
    std::printf("parvelin-prerender: no SoundFont, the music will be rendered as it plays\n");
    for (int i = 1; i < argc; ++i) {
      std::error_code ec;
      std::filesystem::remove(plat::RenderedPathFor(argv[i]), ec);
    }
    return 0;
  }
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, Quiet, nullptr);
  fluid_settings_t* st = plat::sdl::NewLeanSettings(plat::kRenderedFrequency, false);
  fluid_synth_t* sy = new_fluid_synth(st);
  if (!sy || fluid_synth_sfload(sy, font.c_str(), 1) == FLUID_FAILED) {
    std::fprintf(stderr, "parvelin-prerender: cannot load %s\n", font.c_str());
    return 1;
  }
  plat::sdl::PrepareChannels(sy, plat::midi::ChannelStarts{});
  std::error_code ec;
  const uint64_t fontBytes = std::filesystem::file_size(font, ec);
  const std::string settings = plat::sdl::LeanDescription(plat::kRenderedFrequency, kBufferFrames);
  int failed = 0;
  std::vector<int16_t> samples;
  for (int i = 1; i < argc; ++i) {
    const std::string mid = argv[i];
    const std::vector<char> piece = ReadAll(mid);
    plat::RenderedHeader h;
    h.key = plat::RenderedKey(piece, font, fontBytes, settings);
    if (!Render(sy, piece, samples, h.endBytes)) {
      std::fprintf(stderr, "parvelin-prerender: cannot play %s\n", mid.c_str());
      ++failed;
      continue;
    }
    h.dataBytes = samples.size() * sizeof(int16_t);
    if (!Write(plat::RenderedPathFor(mid), h, samples)) {
      std::fprintf(stderr, "parvelin-prerender: cannot write %s\n", plat::RenderedPathFor(mid).c_str());
      ++failed;
    }
  }
  delete_fluid_synth(sy);
  delete_fluid_settings(st);
  return failed ? 1 : 0;
}
