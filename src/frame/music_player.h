// The music service: one MIDI piece at a time, once or looping.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// PlayMusic — stops whatever plays and plays the file at path from its
// beginning; loop 1 makes the music loop timer replay it whenever it has
// stopped. Returns at once and pumps no events.
void PlayMusic(const std::string& path, uint8_t loop);

// The music loop timer (Timer2 of the clock window, every second): restarts
// the current piece when it has stopped and MusicLoop is 1.
void MusicLoopTick();

// Sends "Close" to the player (shutdown, the battle window's unload).
void CloseMusic();

}  // namespace game
