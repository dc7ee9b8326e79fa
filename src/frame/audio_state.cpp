/*
 * Holds the one set of pointers through which audio values are reached, starting with a private
 * record so they are valid before binding.
 */
#include "frame/audio_state.h"

namespace game {
namespace {

struct OwnRecord {
  uint8_t musicLoop = 0;
  int32_t soundHandle = 0, heroHurt = 0, shot = 0, enemyHit = 0;
};

AudioStateRefs& Refs() {
  static OwnRecord own;
  static AudioStateRefs refs{&own.musicLoop, &own.soundHandle, &own.heroHurt, &own.shot,
                             &own.enemyHit};
  return refs;
}

}  // namespace

// Only pointers are copied; their targets must outlive their use.
void BindAudioState(const AudioStateRefs& refs) { Refs() = refs; }
const AudioStateRefs& AudioState() { return Refs(); }

}  // namespace game
