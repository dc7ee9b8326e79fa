/*
 * Writes down what it is asked to do before deciding whether to act, so refused calls show in the
 * log too. The music side moves from not open to stopped to playing, and the sound side takes
 * buffers only for the device handle it handed out.
 */
#include "platform/headless/audio_log.h"

#include <cstring>
#include <filesystem>

namespace plat::headless {
namespace {

constexpr int32_t kDevice = 1;

}  // namespace

void AudioLog::MidiClose() {
  log_.push_back("Close");
  openPiece_.clear();
  mode_ = kMidiModeNotOpen;
}

void AudioLog::MidiSetFileName(const std::string& path) {
  log_.push_back("FileName " + path);
  fileName_ = path;
}

void AudioLog::MidiOpen() {
  log_.push_back("Open");
  // Opening again without a close keeps the first piece, even if the file name has changed since.
  if (mode_ != kMidiModeNotOpen) return;
  std::error_code ec;
  if (fileName_.empty() || !std::filesystem::is_regular_file(fileName_, ec)) return;
  openPiece_ = fileName_;
  mode_ = kMidiModeStopped;
}

void AudioLog::MidiPlay() {
  log_.push_back("Play");
  if (mode_ == kMidiModeStopped) mode_ = kMidiModePlaying;
}

int AudioLog::MidiMode() { return mode_; }

void AudioLog::EndPiece() {
  if (mode_ == kMidiModePlaying) mode_ = kMidiModeStopped;
}

int32_t AudioLog::SoundInitialize(int32_t window) {
  log_.push_back("Initialize " + std::to_string(window));
  if (device_ == 0 && !deviceFails_) device_ = kDevice;
  return deviceFails_ ? 0 : device_;
}

int32_t AudioLog::SoundCreateBuffer(int32_t device, const std::vector<uint8_t>& wav,
                                    int16_t) {
  log_.push_back("CreateBuffer " + std::to_string(device));
  if (device == 0 || device != device_ || !LooksLikeWav(wav)) return 0;
  // Numbering runs on after SoundTerminate, so an old id cannot match a buffer made later.
  int32_t id = nextBuffer_++;
  buffers_.insert(id);
  return id;
}

void AudioLog::SoundPlay(int32_t buffer) {
  log_.push_back("PlayBuffer " + std::to_string(buffer));
  // A freed or unknown id is logged but does not count as sounded.
  if (buffers_.count(buffer)) sounded_.push_back(buffer);
}

void AudioLog::SoundFree(int32_t buffer) {
  log_.push_back("FreeBuffer " + std::to_string(buffer));
  buffers_.erase(buffer);
}

void AudioLog::SoundTerminate(int32_t device) {
  log_.push_back("Terminate " + std::to_string(device));
  if (device != 0 && device == device_) {
    device_ = 0;
    buffers_.clear();
  }
}

}  // namespace plat::headless
