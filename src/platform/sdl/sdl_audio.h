// The music player and the sound library on SDL_mixer, with the MIDI played
// by one FluidSynth synthesiser that lives for the whole run.
//
// One mixer device carries the music and the effects; it is opened when the
// backend is made and closed only by SoundTerminate. The SoundFont is loaded
// once, on a thread of its own (opening the device does not wait for it; a
// piece asked for meanwhile starts when it is ready), so changing the piece
// only reads the small MIDI file; the mixer's thread follows the change
// before its next render, and the caller never waits for one. Without an
// audio device, a SoundFont or a file everything stays silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace plat::sdl {

class SdlAudio final : public AudioBackend {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void MidiClose() override;
  void MidiSetFileName(const std::string& path) override;
  void MidiOpen() override;
  void MidiPlay() override;
  int MidiMode() override;

  int32_t SoundInitialize(int32_t window) override;
  int32_t SoundCreateBuffer(int32_t device, const std::vector<uint8_t>& wav,
                            int16_t flags) override;
  void SoundPlay(int32_t buffer) override;
  void SoundFree(int32_t buffer) override;
  void SoundTerminate(int32_t device) override;

  // The SoundFont the music uses ("" when none was found or it did not load).
  const std::string& SoundFont() const;
  // Whether the SoundFont has been loaded (music can sound).
  bool SynthReady();
  bool MixerOpen() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::sdl
