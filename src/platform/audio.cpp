#include "platform/audio.h"

namespace plat {
namespace {

NullAudio& Silent() {
  static NullAudio silent;
  return silent;
}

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

}  // namespace plat
