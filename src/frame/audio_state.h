// Where the music and sound services keep their values: the members
// MusicLoop, SoundHandle, SndHeroHurt, SndShot and SndEnemyHit of the game
// state. The start-up binds them to the game state record once; until then
// the services keep them in a record of their own.
#pragma once

#include <cstdint>

namespace game {

struct AudioStateRefs {
  uint8_t* MusicLoop;
  int32_t* SoundHandle;
  int32_t* SndHeroHurt;
  int32_t* SndShot;
  int32_t* SndEnemyHit;
};

void BindAudioState(const AudioStateRefs& refs);
const AudioStateRefs& AudioState();

}  // namespace game
