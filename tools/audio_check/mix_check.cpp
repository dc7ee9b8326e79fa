// Renders the battle music as the game's synthesiser plays it (FluidSynth
// with the backend's settings) and mixes the three battle sound effects of
// the game folder into it on a busy scripted battle: a shot every quarter
// second, an enemy hit just after each, the hero hurt every 0.7 s and all
// three at once on the music's loudest moments. Checks that no sample of the
// mix would clip and that each effect sits within 6 dB of the music.
//
//   parvelin-mix-check GAME_FOLDER
//
// Exit 0 when the mix is right, 1 when not, 77 when no SoundFont is found.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/soundfont.h"

namespace {

constexpr int kRate = 44100;  // the mixer's rate (sdl_audio.cpp)
constexpr double kSeconds = 24;

void Quiet(int, const char*, void*) {}

// The music, stereo interleaved, as the backend's synthesiser renders it.
std::vector<int16_t> RenderMusic(const std::string& soundFont, const std::string& midi) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, Quiet, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_synth_t* synth = new_fluid_synth(settings);
  std::vector<int16_t> out;
  if (synth && fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED) {
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_set_loop(player, -1);
    if (fluid_player_add(player, midi.c_str()) == FLUID_OK && fluid_player_play(player) == FLUID_OK) {
      const int frames = static_cast<int>(kSeconds * kRate);
      out.resize(static_cast<size_t>(frames) * 2);
      for (int at = 0; at < frames; at += 1024) {
        const int n = std::min(1024, frames - at);
        int16_t* p = out.data() + static_cast<size_t>(at) * 2;
        fluid_synth_write_s16(synth, n, p, 0, 2, p, 1, 2);
      }
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
  }
  if (synth) delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return out;
}

// The samples of a 16-bit mono WAV at 22050 Hz, at the mixer's rate (each
// sample twice, as a plain rate doubling).
std::vector<int16_t> ReadEffect(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<int16_t> out;
  if (bytes.size() < 44) return out;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    uint32_t size = 0;
    std::memcpy(&size, &bytes[pos + 4], 4);
    if (std::memcmp(&bytes[pos], "data", 4) == 0) {
      const size_t n = std::min<size_t>(size, bytes.size() - pos - 8) / 2;
      for (size_t i = 0; i < n; ++i) {
        int16_t s = 0;
        std::memcpy(&s, &bytes[pos + 8 + 2 * i], 2);
        out.push_back(s);
        out.push_back(s);
      }
      break;
    }
    pos += 8 + size + (size & 1);
  }
  return out;
}

double Rms(const int16_t* s, size_t n, size_t stride) {
  double sum = 0;
  size_t count = 0;
  for (size_t i = 0; i < n; i += stride, ++count) sum += static_cast<double>(s[i]) * s[i];
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: parvelin-mix-check GAME_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string soundFont = plat::FindSoundFont();
  if (soundFont.empty()) {
    std::printf("skip: no SoundFont\n");
    return 77;
  }
  const std::vector<int16_t> music = RenderMusic(soundFont, folder + "/Battle.mid");
  if (music.empty()) {
    std::printf("FAIL the battle music did not render\n");
    return 1;
  }
  const size_t frames = music.size() / 2;
  const double musicRms = Rms(music.data(), music.size(), 1);
  std::printf("music: RMS %.0f, peak %d\n", musicRms,
              static_cast<int>(*std::max_element(music.begin(), music.end(), [](int16_t a, int16_t b) {
                return std::abs(a) < std::abs(b);
              })));
  int failures = 0;
  const char* names[3] = {"Snd01.wav", "Snd02.wav", "Snd03.wav"};
  std::vector<int16_t> effect[3];
  for (int k = 0; k < 3; ++k) {
    effect[k] = ReadEffect(folder + "/" + names[k]);
    if (effect[k].empty()) {
      std::printf("FAIL %s is missing\n", names[k]);
      return 1;
    }
    const double rms = Rms(effect[k].data(), effect[k].size(), 1);
    const double db = 20 * std::log10(rms / musicRms);
    const bool ok = std::abs(db) <= 6;
    std::printf("%s %s: RMS %.0f, %+.1f dB against the music\n", ok ? "ok  " : "FAIL", names[k], rms, db);
    failures += !ok;
  }
  // The scripted battle. Each buffer has one mixer channel, so a buffer
  // played again starts over: each effect is a track of its own.
  std::vector<size_t> starts[3];
  for (size_t t = 0; t < frames; t += kRate / 4) starts[1].push_back(t);
  for (size_t t = kRate / 20; t < frames; t += kRate / 4) starts[2].push_back(t);
  for (size_t t = kRate / 10; t < frames; t += kRate * 7 / 10) starts[0].push_back(t);
  // All three at once at the loudest moment of each of eight stretches.
  for (size_t part = 0; part < 8; ++part) {
    size_t best = part * frames / 8;
    for (size_t i = best; i < (part + 1) * frames / 8; ++i)
      if (std::abs(music[2 * i]) + std::abs(music[2 * i + 1]) > std::abs(music[2 * best]) + std::abs(music[2 * best + 1]))
        best = i;
    for (auto& st : starts) st.push_back(best > 200 ? best - 200 : 0);
  }
  std::vector<int32_t> mix(music.begin(), music.end());
  for (int k = 0; k < 3; ++k) {
    std::sort(starts[k].begin(), starts[k].end());
    for (size_t j = 0; j < starts[k].size(); ++j) {
      const size_t from = starts[k][j] * 2;
      const size_t until = j + 1 < starts[k].size() ? starts[k][j + 1] * 2 : mix.size();
      for (size_t i = 0; i < effect[k].size() && from + i < std::min(until, mix.size()); ++i) mix[from + i] += effect[k][i];
    }
  }
  size_t clipped = 0;
  int32_t peak = 0;
  for (int32_t s : mix) {
    peak = std::max(peak, std::abs(s));
    clipped += s > 32767 || s < -32768;
  }
  const bool ok = clipped == 0;
  std::printf("%s the mix of the scripted battle: peak %d, %zu samples beyond full scale\n", ok ? "ok  " : "FAIL", peak,
              clipped);
  failures += !ok;
  return failures == 0 ? 0 : 1;
}
