// The sound service: the sound device, the three effect buffers of a battle
// and the service's error box.
#pragma once

#include <cstdint>
#include <string>

namespace game {

inline constexpr const char* kSoundBoxTitle = "VbDSnd.Dll";
inline constexpr const char* kSoundDeviceFailed = "Direct Soundインターフェースが作成できません。";

// SoundInitialize — opens the sound device for the window; keeps the handle in
// SoundHandle and reports a device that cannot be opened.
void SoundInitialize(int32_t window);
// SoundLoadWaveFile — a buffer made from the WAV file at path, 0 when none was
// made: no device, a missing file and one over plat::kMaxSoundFileBytes give 0
// silently, other read errors are reported.  A file is read once while it stays
// unchanged.
int32_t SoundLoadWaveFile(const std::string& path, int32_t flags);
// SoundErrorBox — the service's error box: OK button, exclamation icon, title
// "VbDSnd.Dll".
void SoundErrorBox(const std::string& text);
// Starts the effect of a buffer (buffer 0 is silent).
void SoundPlay(int32_t buffer);
// SoundTerminate — closes the sound device when one is open.
void SoundTerminate();
// SoundRebind — at every battle start: frees the last battle's three buffers,
// opens the device for the battle window again and loads Snd01.wav to
// Snd03.wav.
void SoundRebind(int32_t battleWindow);
// The shutdown's part: closes the player, frees the three buffers and closes
// the device.
void ShutdownMusicAndSound();

}  // namespace game
