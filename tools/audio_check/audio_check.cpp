// Checks the SDL sound backend on a device without hardware and measures how
// long a change of piece holds the calling thread.
//
//   parvelin-audio-check [--mid FILE] [--disk RAWFILE]
//
// Without --mid it plays a short piece it writes itself. With --disk the
// mixer writes its output into RAWFILE (SDL's disk driver) and the check
// also proves that the music is not silence.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  if (!ok) ++failures;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

// A format 0 MIDI file: a piano playing a rising arpeggio for about a second.
std::vector<uint8_t> TestPiece() {
  std::vector<uint8_t> track;
  auto event = [&](uint8_t delta, std::initializer_list<uint8_t> bytes) {
    track.push_back(delta);
    track.insert(track.end(), bytes);
  };
  event(0, {0xC0, 0});
  for (uint8_t note : {60, 64, 67, 72}) {
    event(0, {0x90, note, 100});
    event(48, {0x80, note, 0});  // 48 ticks = a quarter second at 120 bpm
  }
  event(0, {0xFF, 0x2F, 0});
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                               'M', 'T', 'r', 'k'};
  Put32(file, static_cast<uint32_t>(track.size()));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// A 16-bit mono WAV image of a short tone.
std::vector<uint8_t> TestWav() {
  const uint32_t rate = 22050, samples = rate / 10;
  std::vector<uint8_t> w;
  auto le = [&](uint32_t x, int n) {
    for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF"); le(36 + samples * 2, 4); tag("WAVE");
  tag("fmt "); le(16, 4); le(1, 2); le(1, 2); le(rate, 4); le(rate * 2, 4); le(2, 2); le(16, 2);
  tag("data"); le(samples * 2, 4);
  for (uint32_t i = 0; i < samples; ++i)
    le(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))), 2);
  return w;
}

// Close, name, Open, Play: what the game does to change the piece.
double ChangePiece(plat::AudioBackend& a, const std::string& path) {
  auto t0 = std::chrono::steady_clock::now();
  a.MidiClose();
  a.MidiSetFileName(path);
  a.MidiOpen();
  a.MidiPlay();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string mid, disk;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    if (k == "--mid") mid = argv[i + 1];
    else if (k == "--disk") disk = argv[i + 1];
  }
  if (!disk.empty()) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", disk.c_str(), 1);
  } else if (!std::getenv("SDL_AUDIODRIVER")) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  auto tmp = std::filesystem::temp_directory_path() / ("parvelin-audio-check-" + std::to_string(getpid()));
  std::filesystem::create_directories(tmp);
  if (mid.empty()) {
    mid = (tmp / "Test.mid").string();
    std::vector<uint8_t> piece = TestPiece();
    std::ofstream(mid, std::ios::binary).write(reinterpret_cast<const char*>(piece.data()),
                                               static_cast<std::streamsize>(piece.size()));
  }

  auto t0 = std::chrono::steady_clock::now();
  plat::sdl::SdlAudio audio;
  double startMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("device open %d, SoundFont \"%s\", start-up %.1f ms\n", audio.MixerOpen(),
              audio.SoundFont().c_str(), startMs);
  // The SoundFont loads on a thread of its own: how long until music can sound.
  while (!audio.SoundFont().empty() && !audio.SynthReady() &&
         std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::printf("synthesiser ready after %.1f ms\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  if (!audio.MixerOpen()) {
    std::printf("no audio device: nothing to check\n");
    return 0;
  }

  // The sound library.
  int32_t dev = audio.SoundInitialize(7);
  Check(dev != 0, "the device opens");
  Check(audio.SoundInitialize(8) == dev, "initialising again gives the same device");
  Check(audio.SoundCreateBuffer(dev, {'n', 'o', 'p', 'e'}, 3) == 0, "bytes that are no WAV give buffer 0");
  Check(audio.SoundCreateBuffer(0, TestWav(), 3) == 0, "device 0 gives buffer 0");
  int32_t b1 = audio.SoundCreateBuffer(dev, TestWav(), 3);
  int32_t b2 = audio.SoundCreateBuffer(dev, TestWav(), 3);
  Check(b1 != 0 && b2 != 0 && b1 != b2, "two WAV images give two buffers");
  audio.SoundPlay(0);
  audio.SoundFree(0);
  audio.SoundPlay(b1);
  audio.SoundPlay(b1);
  audio.SoundPlay(b2);
  audio.SoundFree(b1);
  audio.SoundPlay(b1);  // freed: silent, no harm
  int32_t b3 = audio.SoundCreateBuffer(dev, TestWav(), 3);
  Check(b3 != 0, "a buffer after a free");

  // The MIDI player.
  audio.MidiClose();
  audio.MidiSetFileName((tmp / "Missing.mid").string());
  audio.MidiOpen();
  audio.MidiPlay();
  Check(audio.MidiMode() == plat::kMidiModeNotOpen, "a missing piece is not open (not stopped)");

  if (audio.SoundFont().empty()) {
    std::printf("no SoundFont: the music stays silent, piece checks skipped\n");
  } else {
    // The changes come while the music plays, a few milliseconds apart, so
    // many of them meet the mixer's thread rendering.
    std::vector<double> ms;
    ChangePiece(audio, mid);
    for (int i = 0; i < 300; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(3000 + 37 * (i % 50)));
      ms.push_back(ChangePiece(audio, mid));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("change of piece: min %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms (300 changes)\n",
                ms.front(), ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
    Check(audio.MidiMode() == plat::kMidiModePlaying, "the piece plays");
    // The piece is about a second long; give it up to six to end.
    int mode = plat::kMidiModePlaying;
    for (int i = 0; i < 120 && mode == plat::kMidiModePlaying; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      mode = audio.MidiMode();
    }
    Check(mode == plat::kMidiModeStopped, "a piece played to its end reports stopped");
    ChangePiece(audio, mid);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  audio.SoundTerminate(dev);
  Check(!audio.MixerOpen(), "terminate closes the device");
  Check(audio.SoundCreateBuffer(dev, TestWav(), 3) == 0, "no buffer after terminate");

  if (!disk.empty()) {
    std::ifstream in(disk, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
    // Only the last 0.3 s: the second start of the piece, long after the
    // effects ended.
    size_t all = raw.size() / 2, n = std::min<size_t>(all, 44100 * 2 * 3 / 10);
    const auto* s = reinterpret_cast<const int16_t*>(raw.data()) + (all - n);
    int peak = 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
      sum += static_cast<double>(s[i]) * s[i];
    }
    std::printf("music at the end of %zu samples written: %zu samples, peak %d, rms %.1f\n", all, n, peak, n ? std::sqrt(sum / n) : 0.0);
    Check(peak > 1000, "the music written is not silence");
  }
  std::filesystem::remove_all(tmp);
  return failures == 0 ? 0 : 1;
}
