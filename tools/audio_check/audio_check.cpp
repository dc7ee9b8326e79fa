// Checks the SDL sound backend on a device without hardware and measures how
// long a change of piece holds the calling thread.
//
//   parvelin-audio-check [--mid FILE] [--disk RAWFILE]
//   parvelin-audio-check --as-offline FILE.mid [--seconds S]
//
// Without --mid it plays a short piece it writes itself (and waits for its
// end, which a piece given by --mid is not waited for). With --disk the
// mixer writes its output into RAWFILE (SDL's disk driver) and the check
// also proves that the music is not silence.
//
// --as-offline plays FILE.mid through the backend into SDL's disk driver
// (faster than real time) and checks that the first S seconds (10 unless
// given) are the very samples the same synthesiser renders offline, one
// device buffer per call: whatever the backend does between the synthesiser
// and the device (rendering ahead, handing buffers out) must not change one
// sample. It exits 77 when there is no SoundFont.
//
// --rendered FILE.mid checks the piece rendered at build time (FILE.pcm): it
// must be the very samples the synthesiser renders offline when the piece
// plays from a fresh start, the backend must play the file for the piece
// (the device's music, sample for sample, is the file's), and the file's
// music differs from the synthesiser's after other buffers were rendered
// only in the dither (printed).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fluidsynth.h>
#include <unistd.h>

#include "platform/midi_starts.h"
#include "platform/prerendered_music.h"
#include "platform/sdl/lean_synth.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/soundfont.h"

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

constexpr int kBufferFrames = 1024;  // the device buffer the backend asks for
constexpr size_t kBufferSamples = 2 * kBufferFrames;

void Quiet(int, const char*, void*) {}

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), {});
}

// The piece as the backend's synthesiser renders it when play starts after
// `before` buffers of silence: the same settings, the same preparation of
// the channels, one device buffer per call. `buffers` buffers in all.
std::vector<int16_t> RenderOffline(const std::string& font, const std::vector<char>& piece, size_t before,
                                   size_t buffers) {
  std::vector<int16_t> out(buffers * kBufferSamples, 0);
  fluid_settings_t* st = plat::sdl::NewLeanSettings(44100, false);
  fluid_synth_t* sy = new_fluid_synth(st);
  fluid_player_t* pl = nullptr;
  if (sy && fluid_synth_sfload(sy, font.c_str(), 1) != FLUID_FAILED) {
    plat::sdl::PrepareChannels(sy, plat::midi::ChannelStarts{});
    for (size_t b = 0; b < buffers; ++b) {
      if (b == before) {
        fluid_synth_system_reset(sy);
        pl = plat::sdl::LoadPiece(sy, piece.data(), piece.size());
        if (pl) fluid_player_play(pl);
      }
      int16_t* o = out.data() + b * kBufferSamples;
      fluid_synth_write_s16(sy, kBufferFrames, o, 0, 2, o, 1, 2);
    }
  }
  if (pl) delete_fluid_player(pl);
  if (sy) delete_fluid_synth(sy);
  delete_fluid_settings(st);
  return out;
}

// Plays `mid` through the backend into SDL's disk driver, once the
// synthesiser is ready and `leadMs` later, for `seconds` and a second more (a
// buffer every 2 ms: about 11 times real time); the raw samples the device
// wrote, none when the synthesiser did not get ready.
std::vector<int16_t> PlayToDisk(const std::string& mid, double seconds, const std::filesystem::path& tmp,
                                int leadMs = 0) {
  const std::string raw = (tmp / "played.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  {
    plat::sdl::SdlAudio audio;
    const auto t0 = std::chrono::steady_clock::now();
    while (!audio.SynthReady() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!audio.SynthReady()) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(leadMs));
    audio.MidiSetFileName(mid);
    audio.MidiOpen();
    audio.MidiPlay();
    const auto want = static_cast<std::uintmax_t>((seconds + 1) * 44100 * 4);
    std::error_code ec;
    const std::uintmax_t start = std::filesystem::file_size(raw, ec);
    while (std::filesystem::file_size(raw, ec) < start + want &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(120))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::vector<char> bytes = ReadAll(raw);
  std::vector<int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

int AsOffline(const std::string& mid, double seconds, const std::filesystem::path& tmp) {
  unsetenv("PARVELIN_SYNTH_EFFECTS");
  setenv("PARVELIN_PRERENDERED", "0", 1);  // the synthesiser itself, not the piece rendered at build time
  const std::vector<char> piece = ReadAll(mid);
  const std::string font = plat::FindSoundFont();
  if (font.empty()) {
    std::printf("no SoundFont: nothing to compare\n");
    return 77;
  }
  const std::vector<int16_t> played = PlayToDisk(mid, seconds, tmp);
  if (played.empty()) {
    std::printf("FAIL the synthesiser did not get ready\n");
    return 1;
  }
  const int16_t* s = played.data();
  // The buffers the backend rendered: a buffer it left silent (the
  // SoundFont loading, the piece changing) is all zeros, while a rendered
  // one, even of silence, carries the synthesiser's dither.
  std::vector<int16_t> rendered;
  size_t firstLoud = SIZE_MAX;
  for (size_t b = 0; (b + 1) * kBufferSamples <= played.size(); ++b) {
    const int16_t* buf = s + b * kBufferSamples;
    int peak = 0;
    for (size_t i = 0; i < kBufferSamples; ++i) peak = std::max(peak, std::abs(static_cast<int>(buf[i])));
    if (peak == 0) continue;
    if (peak > 2 && firstLoud == SIZE_MAX) firstLoud = rendered.size() / kBufferSamples;
    rendered.insert(rendered.end(), buf, buf + kBufferSamples);
  }
  const size_t want = static_cast<size_t>(seconds * 44100 / kBufferFrames);
  if (firstLoud == SIZE_MAX || rendered.size() / kBufferSamples < firstLoud + want) {
    std::printf("FAIL the device wrote %zu rendered buffers, the music from %zu; %zu wanted\n",
                rendered.size() / kBufferSamples, firstLoud, want);
    return 1;
  }
  rendered.resize((firstLoud + want) * kBufferSamples);
  // Play started at the first loud buffer or before it (a piece may open
  // with a rest): try each start from there back.
  for (size_t before = firstLoud + 1; before-- > 0;) {
    const std::vector<int16_t> ref = RenderOffline(font, piece, before, firstLoud + want);
    if (ref == rendered) {
      std::printf("ok   %zu buffers (%.1f s) of music from the device are the samples rendered offline "
                  "(play began after %zu buffers)\n", want, want * kBufferFrames / 44100.0, before);
      return 0;
    }
    size_t differ = 0, first = SIZE_MAX;
    int most = 0;
    for (size_t i = firstLoud * kBufferSamples; i < ref.size(); ++i)
      if (ref[i] != rendered[i]) {
        ++differ;
        if (first == SIZE_MAX) first = i;
        most = std::max(most, std::abs(ref[i] - rendered[i]));
      }
    std::printf("     play after %zu buffers: %zu samples of the music differ, the first in buffer %zu, by %d at most\n",
                before, differ, first == SIZE_MAX ? 0 : first / kBufferSamples, most);
  }
  std::printf("FAIL the device's music is not the offline render\n");
  return 1;
}

// The first sample louder than the dither of a silent synthesiser.
size_t FirstSound(const std::vector<int16_t>& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (std::abs(static_cast<int>(s[i])) > 2) return i;
  return SIZE_MAX;
}

int AsRendered(const std::string& mid, double seconds, const std::filesystem::path& tmp) {
  unsetenv("PARVELIN_SYNTH_EFFECTS");
  unsetenv("PARVELIN_PRERENDERED");
  const std::string font = plat::FindSoundFont();
  if (font.empty()) {
    std::printf("no SoundFont: nothing to compare\n");
    return 77;
  }
  const std::vector<char> piece = ReadAll(mid);
  std::error_code ec;
  const uint64_t key = plat::RenderedKey(piece, font, std::filesystem::file_size(font, ec),
                                         plat::sdl::LeanDescription(44100, kBufferFrames));
  const std::string path = plat::RenderedPathFor(mid);
  if (!plat::RenderedPiece::Open(path, key, 44100)) {
    std::printf("FAIL no rendered file for this piece, SoundFont and synthesiser: %s\n", path.c_str());
    return 1;
  }
  const std::vector<char> fileBytes = ReadAll(path);
  std::vector<int16_t> file((fileBytes.size() - plat::kRenderedHeaderBytes) / 2);
  std::memcpy(file.data(), fileBytes.data() + plat::kRenderedHeaderBytes, file.size() * 2);
  const size_t n = static_cast<size_t>(seconds * 44100) * 2;
  // The file is the synthesiser's render from a fresh start.
  const size_t buffers = file.size() / kBufferSamples;
  const std::vector<int16_t> fresh = RenderOffline(font, piece, 0, buffers);
  const bool same = std::equal(file.begin(), file.begin() + static_cast<long>(buffers * kBufferSamples), fresh.begin());
  Check(same && file.size() == buffers * kBufferSamples, "the file is the synthesiser's render of the piece");
  // After other buffers the dither differs: how much.
  const std::vector<int16_t> later = RenderOffline(font, piece, 37, 37 + buffers);
  int most = 0;
  size_t differ = 0;
  double signal = 0, noise = 0;
  for (size_t i = 0; i < buffers * kBufferSamples; ++i) {
    const int d = file[i] - later[37 * kBufferSamples + i];
    most = std::max(most, std::abs(d));
    differ += d != 0;
    signal += static_cast<double>(file[i]) * file[i];
    noise += static_cast<double>(d) * d;
  }
  std::printf("     against the synthesiser after 37 other buffers: %zu of %zu samples differ, by %d at most "
              "(%.1f dB below the music)\n", differ, buffers * kBufferSamples, most,
              noise > 0 ? 10 * std::log10(signal / noise) : INFINITY);
  Check(most <= 2, "the difference is the dither's alone");
  // The backend plays the file.
  // The synthesiser renders silence for a while first, so that its dither
  // would no longer be the file's: only the file itself passes.
  const std::vector<int16_t> played = PlayToDisk(mid, seconds, tmp, 100);
  const size_t p0 = FirstSound(played), f0 = FirstSound(file);
  bool plays = p0 != SIZE_MAX && f0 != SIZE_MAX && played.size() >= p0 + n && file.size() >= f0 + n &&
               std::equal(file.begin() + static_cast<long>(f0), file.begin() + static_cast<long>(f0 + n),
                          played.begin() + static_cast<long>(p0));
  Check(plays, "the device plays the file for the piece, sample for sample");
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mid, disk, asOffline, rendered;
  double seconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    if (k == "--mid") mid = argv[i + 1];
    else if (k == "--disk") disk = argv[i + 1];
    else if (k == "--as-offline") asOffline = argv[i + 1];
    else if (k == "--rendered") rendered = argv[i + 1];
    else if (k == "--seconds") seconds = std::atof(argv[i + 1]);
  }
  if (!asOffline.empty() || !rendered.empty()) {
    auto dir = std::filesystem::temp_directory_path() / ("parvelin-audio-check-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, Quiet, nullptr);
    const int rc = rendered.empty() ? AsOffline(asOffline, seconds, dir) : AsRendered(rendered, seconds, dir);
    std::filesystem::remove_all(dir);
    return rc;
  }
  if (!disk.empty()) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", disk.c_str(), 1);
  } else if (!std::getenv("SDL_AUDIODRIVER")) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  auto tmp = std::filesystem::temp_directory_path() / ("parvelin-audio-check-" + std::to_string(getpid()));
  std::filesystem::create_directories(tmp);
  // Only the short piece of its own is waited for to its end.
  const bool ownPiece = mid.empty();
  if (ownPiece) {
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
    if (ownPiece) {
      // The piece is about a second long; give it up to six to end.
      int mode = plat::kMidiModePlaying;
      for (int i = 0; i < 120 && mode == plat::kMidiModePlaying; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        mode = audio.MidiMode();
      }
      Check(mode == plat::kMidiModeStopped, "a piece played to its end reports stopped");
    } else {
      std::printf("--   a piece played to its end: not waited for (a given piece may be long)\n");
    }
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
