// A recording stand-in for the music player and the sound library.
//
// Every command is written to a log as one line ("Close", "FileName <path>",
// "Open", "Play", "Initialize <window>", "CreateBuffer <device>", "PlayBuffer
// <id>", "FreeBuffer <id>", "Terminate <device>"). A piece plays until the
// test ends it; the device can be made to fail.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace plat::headless {

class AudioLog final : public AudioBackend {
 public:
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

  // The piece that plays has reached its end: the player reports stopped.
  void EndPiece();
  // From now on the device cannot be opened (or can again).
  void SetDeviceFails(bool fails) { deviceFails_ = fails; }

  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // The file the player has open ("" when none).
  const std::string& OpenPiece() const { return openPiece_; }
  // Buffers that really sounded, in order of playing.
  const std::vector<int32_t>& Sounded() const { return sounded_; }
  const std::set<int32_t>& LiveBuffers() const { return buffers_; }
  bool DeviceOpen() const { return device_ != 0; }

 private:
  std::vector<std::string> log_;
  std::string fileName_;
  std::string openPiece_;
  int mode_ = kMidiModeNotOpen;
  bool deviceFails_ = false;
  int32_t device_ = 0;
  int32_t nextBuffer_ = 1;
  std::set<int32_t> buffers_;
  std::vector<int32_t> sounded_;
};

}  // namespace plat::headless
