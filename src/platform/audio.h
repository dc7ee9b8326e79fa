// The music player and the sound library that the game talks to.
//
// The MIDI player works like a media control: a file name, then the commands
// Close, Open and Play, and a mode to read. The sound library opens a device
// for a window, turns the bytes of a WAV file into a buffer, plays and frees
// buffers and closes the device. Both are served by one backend, installed
// once at start-up; until one is installed a silent backend answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Modes the MIDI player reports.
inline constexpr int kMidiModeNotOpen = 524;  // no piece open (or none could be)
inline constexpr int kMidiModeStopped = 525;  // open and not playing, or played to its end
inline constexpr int kMidiModePlaying = 526;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // MIDI player. Open of a missing or unplayable file leaves the player not
  // open, so a piece that cannot sound is never reported as stopped.
  virtual void MidiClose() = 0;
  virtual void MidiSetFileName(const std::string& path) = 0;
  virtual void MidiOpen() = 0;
  virtual void MidiPlay() = 0;
  virtual int MidiMode() = 0;

  // Sound library. SoundInitialize gives a device handle, 0 on failure; it may
  // be called again while the device is open and then gives the same handle.
  // SoundCreateBuffer gives a buffer id, 0 when none was made. Playing buffer
  // 0 is silent and freeing it does nothing.
  virtual int32_t SoundInitialize(int32_t window) = 0;
  virtual int32_t SoundCreateBuffer(int32_t device, const std::vector<uint8_t>& wav,
                                    int16_t flags) = 0;
  virtual void SoundPlay(int32_t buffer) = 0;
  virtual void SoundFree(int32_t buffer) = 0;
  virtual void SoundTerminate(int32_t device) = 0;
};

// A backend that plays nothing: the player never opens a piece, the device
// never opens.
class NullAudio final : public AudioBackend {
 public:
  void MidiClose() override {}
  void MidiSetFileName(const std::string&) override {}
  void MidiOpen() override {}
  void MidiPlay() override {}
  int MidiMode() override { return kMidiModeNotOpen; }
  int32_t SoundInitialize(int32_t) override { return 0; }
  int32_t SoundCreateBuffer(int32_t, const std::vector<uint8_t>&, int16_t) override { return 0; }
  void SoundPlay(int32_t) override {}
  void SoundFree(int32_t) override {}
  void SoundTerminate(int32_t) override {}
};

// The largest sound and music files read: a WAV file over 4 MiB or a MIDI
// file over 1 MiB is not loaded, and its effect or piece stays silent as a
// missing one does.
inline constexpr size_t kMaxSoundFileBytes = size_t{4} << 20;
inline constexpr size_t kMaxMusicFileBytes = size_t{1} << 20;

// Whether bytes begin as a WAV image does: "RIFF", the length and "WAVE".
// Both backends hand nothing else to their sound library.
bool LooksLikeWav(const std::vector<uint8_t>& bytes);

// Installs the backend every later call goes to (not owned; it must outlive
// its use). nullptr returns to the silent backend.
void InstallAudioBackend(AudioBackend* backend);
AudioBackend& Audio();

}  // namespace plat
