/*
 * Holds the one installed audio backend and falls back to a silent one, so callers of Audio need
 * no null test.
 */
#include "platform/audio.h"

#include <cstring>

namespace plat {
namespace {

NullAudio& Silent() {
  static NullAudio silent;
  return silent;
}

// Returns a reference to the pointer itself, so that InstallAudioBackend can assign through it.
AudioBackend*& Installed() {
  static AudioBackend* backend = nullptr;
  return backend;
}

}  // namespace

void InstallAudioBackend(AudioBackend* backend) { Installed() = backend; }

AudioBackend& Audio() {
  AudioBackend* b = Installed();
  return b ? *b : Silent();
}

bool LooksLikeWav(const std::vector<uint8_t>& bytes) {
  // The size test comes first because the comparisons read up to byte 11.
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

}  // namespace plat
