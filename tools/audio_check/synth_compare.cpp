// Renders music pieces offline with the synthesiser the game used to run
// (reverb and chorus on, 256 voices, the whole SoundFont loaded) and with the
// lean one it runs now (no effects, 128 voices, samples loaded when an
// instrument is first chosen, channels prepared before the piece plays), and
// compares them: the loudness over 50 ms windows (their correlation and
// level), the most voices the lean synth sounded at once, and the render
// time of each. A third render, lean but without the prepared channels (the
// player resetting the synthesiser itself), must give the very same samples
// as the lean one: its largest difference is shown.
//
//   parvelin-synth-compare [--seconds S] FILE.mid...
#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fstream>
#include <iterator>

#include "platform/midi_starts.h"
#include "platform/sdl/lean_synth.h"
#include "platform/soundfont.h"

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 20;  // 50 ms
constexpr int kLeanVoices = plat::sdl::kLeanPolyphony;

enum class Synth { Full, LeanUnprepared, Lean };

void Quiet(int, const char*, void*) {}

struct Render {
  std::vector<double> loudness;  // RMS of each 50 ms window (both channels)
  std::vector<float> samples;    // both channels, interleaved
  int peakVoices = 0;
  double ms = 0;
};

Render Play(const std::string& font, const std::string& piece, Synth kind, double seconds) {
  Render out;
  const auto t0 = std::chrono::steady_clock::now();
  fluid_settings_t* st = nullptr;
  if (kind == Synth::Full) {
    st = new_fluid_settings();
    fluid_settings_setnum(st, "synth.sample-rate", kRate);
    fluid_settings_setstr(st, "player.timing-source", "sample");
    fluid_settings_setint(st, "synth.polyphony", 256);
  } else {
    st = plat::sdl::NewLeanSettings(kRate, false);
    if (kind == Synth::LeanUnprepared) fluid_settings_setint(st, "player.reset-synth", 1);
  }
  fluid_synth_t* sy = new_fluid_synth(st);
  fluid_player_t* pl = nullptr;
  if (sy && fluid_synth_sfload(sy, font.c_str(), 1) != FLUID_FAILED) {
    pl = new_fluid_player(sy);
    if (kind == Synth::Lean) {  // as the game's sound backend does before each piece
      std::ifstream in(piece, std::ios::binary);
      const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      fluid_synth_system_reset(sy);
      plat::sdl::PrepareChannels(
          sy, plat::midi::ReadChannelStarts(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    if (pl && fluid_player_add(pl, piece.c_str()) == FLUID_OK && fluid_player_play(pl) == FLUID_OK) {
      std::vector<float> left(kWindow), right(kWindow);
      const int windows = static_cast<int>(seconds * 20);
      for (int w = 0; w < windows && fluid_player_get_status(pl) == FLUID_PLAYER_PLAYING; ++w) {
        fluid_synth_write_float(sy, kWindow, left.data(), 0, 1, right.data(), 0, 1);
        double sum = 0;
        for (int i = 0; i < kWindow; ++i) {
          sum += left[i] * left[i] + right[i] * right[i];
          out.samples.push_back(left[i]);
          out.samples.push_back(right[i]);
        }
        out.loudness.push_back(std::sqrt(sum / (2 * kWindow)));
        out.peakVoices = std::max(out.peakVoices, fluid_synth_get_active_voice_count(sy));
      }
    }
  }
  if (pl) delete_fluid_player(pl);
  if (sy) delete_fluid_synth(sy);
  delete_fluid_settings(st);
  out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return out;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = std::min(a.size(), b.size());
  if (n < 2) return 0;
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
  ma /= n, mb /= n;
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / v.size();
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30;
  std::vector<std::string> pieces;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else pieces.push_back(a);
  }
  const std::string font = plat::FindSoundFont();
  if (font.empty() || pieces.empty()) {
    std::fprintf(stderr, "usage: parvelin-synth-compare [--seconds S] FILE.mid... (needs a SoundFont)\n");
    return 2;
  }
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, Quiet, nullptr);
  std::printf("%-14s %8s %8s %8s %8s %12s %9s %9s %10s\n", "piece", "seconds", "corr", "level", "peak",
              "voices f/l", "full ms", "lean ms", "unprepared");
  for (const std::string& p : pieces) {
    const Render full = Play(font, p, Synth::Full, seconds), lean = Play(font, p, Synth::Lean, seconds);
    const Render unprepared = Play(font, p, Synth::LeanUnprepared, seconds);
    // The largest difference of a sample from the unprepared render (a
    // different length counts as a difference of 1).
    double apart = unprepared.samples.size() == lean.samples.size() ? 0 : 1;
    for (size_t i = 0; i < std::min(lean.samples.size(), unprepared.samples.size()); ++i)
      apart = std::max(apart, static_cast<double>(std::fabs(lean.samples[i] - unprepared.samples[i])));
    const double peakFull = full.loudness.empty() ? 0 : *std::max_element(full.loudness.begin(), full.loudness.end());
    const double peakLean = lean.loudness.empty() ? 0 : *std::max_element(lean.loudness.begin(), lean.loudness.end());
    const std::string name = p.substr(p.find_last_of('/') + 1);
    // level: the lean render's mean loudness over the full one's; peak: the
    // same of the loudest window.
    std::printf("%-14s %8.1f %8.3f %8.3f %8.3f %4d/%3d/%3d %9.0f %9.0f %10.2g\n", name.c_str(),
                lean.loudness.size() / 20.0, Correlation(full.loudness, lean.loudness),
                Mean(full.loudness) > 0 ? Mean(lean.loudness) / Mean(full.loudness) : 0,
                peakFull > 0 ? peakLean / peakFull : 0, full.peakVoices, lean.peakVoices, kLeanVoices, full.ms, lean.ms,
                apart);
  }
  return 0;
}
