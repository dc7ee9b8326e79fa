#include "frame/sound_module.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "frame/music_player.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "state/game_state.h"

namespace game {
namespace {

// The text a failed read is reported with.
std::string ReadErrorText(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "書き込みできません。";
    case ENOENT:
      return "ファイルが見つかりません。";
    default:
      return "デバイス I/O エラーです。";
  }
}

void FreeBattleBuffers() {
  plat::AudioBackend& lib = plat::Audio();
  lib.SoundFree(G.SndHeroHurt);
  lib.SoundFree(G.SndShot);
  lib.SoundFree(G.SndEnemyHit);
}

}  // namespace

void SoundErrorBox(const std::string& text) {
  plat::MsgBox(text, plat::MsgButtons::Ok, plat::MsgIcon::Exclamation, kSoundBoxTitle);
}

void SoundInitialize(int32_t window) {
  G.SoundHandle = plat::Audio().SoundInitialize(window);
  if (G.SoundHandle == 0) SoundErrorBox(kSoundDeviceFailed);
}

int32_t SoundLoadWaveFile(const std::string& path, int32_t flags) {
  if (G.SoundHandle == 0) return 0;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SoundErrorBox(ReadErrorText(errno));
    return 0;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) {
    SoundErrorBox(ReadErrorText(errno));
    return 0;
  }
  return plat::Audio().SoundCreateBuffer(G.SoundHandle, bytes,
                                         static_cast<int16_t>(flags));
}

void SoundPlay(int32_t buffer) { plat::Audio().SoundPlay(buffer); }

void SoundTerminate() {
  if (G.SoundHandle != 0) plat::Audio().SoundTerminate(G.SoundHandle);
}

void SoundRebind(int32_t battleWindow) {
  FreeBattleBuffers();
  SoundInitialize(battleWindow);
  G.SndHeroHurt = SoundLoadWaveFile(plat::files::PathOf("Snd01.wav"), 3);
  G.SndShot = SoundLoadWaveFile(plat::files::PathOf("Snd02.wav"), 3);
  G.SndEnemyHit = SoundLoadWaveFile(plat::files::PathOf("Snd03.wav"), 3);
}

void ShutdownMusicAndSound() {
  CloseMusic();
  FreeBattleBuffers();
  SoundTerminate();
}

}  // namespace game
