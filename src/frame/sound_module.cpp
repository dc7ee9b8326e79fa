#include "frame/sound_module.h"

#include <cerrno>
#include <map>
#include <string>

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

// The bytes of each WAV file read so far, with the stamp of the file they
// came from: a file that has not changed since is not read again at the next
// battle start.
struct KeptWave {
  plat::files::FileStamp stamp;
  plat::files::Bytes bytes;  // empty: the file is over the cap
};
std::map<std::string, KeptWave>& KeptWaves() {
  static std::map<std::string, KeptWave> kept;
  return kept;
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
  std::map<std::string, KeptWave>& kept = KeptWaves();
  plat::files::FileStamp stamp;
  if (!plat::files::StampOf(path, stamp)) {
    kept.erase(path);
    return 0;
  }
  auto it = kept.find(path);
  if (it == kept.end() || !(it->second.stamp == stamp)) {
    bool whole = false;
    errno = 0;
    plat::files::Bytes bytes = plat::files::ReadPath(path, plat::kMaxSoundFileBytes, &whole);
    if (!whole && bytes.size() < plat::kMaxSoundFileBytes) {
      kept.erase(path);
      SoundErrorBox(ReadErrorText(errno));
      return 0;
    }
    // A file over the cap is kept as no sound, so it is not read again either.
    if (!whole) bytes.clear();
    it = kept.insert_or_assign(path, KeptWave{stamp, std::move(bytes)}).first;
  }
  if (it->second.bytes.empty()) return 0;
  return plat::Audio().SoundCreateBuffer(G.SoundHandle, it->second.bytes,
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
