#include "frame/music_player.h"

#include "platform/audio.h"
#include "state/game_state.h"

namespace game {

void PlayMusic(const std::string& path, uint8_t loop) {
  plat::AudioBackend& player = plat::Audio();
  player.MidiClose();
  player.MidiSetFileName(path);
  player.MidiOpen();
  G.MusicLoop = loop;
  player.MidiPlay();
}

void MusicLoopTick() {
  plat::AudioBackend& player = plat::Audio();
  if (player.MidiMode() != plat::kMidiModeStopped || G.MusicLoop != 1) return;
  // The file name is unchanged: the same piece starts again.
  player.MidiClose();
  player.MidiOpen();
  player.MidiPlay();
}

void CloseMusic() { plat::Audio().MidiClose(); }

}  // namespace game
