#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/files.h"
#include "platform/soundfont.h"

namespace plat::sdl {
namespace {

constexpr int32_t kDevice = 1;
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
// Voices the synthesiser sounds at once at most (the pieces use far fewer).
constexpr int kPolyphony = 128;

void Quiet(int, const char*, void*) {}

// A whole MIDI file within its cap; nothing for a missing, special or
// over-long one.
std::vector<char> ReadPiece(const std::string& path) {
  bool whole = false;
  const files::Bytes b = files::ReadPath(path, kMaxMusicFileBytes, &whole);
  if (!whole) return {};
  return std::vector<char>(b.begin(), b.end());
}

}  // namespace

struct SdlAudio::Impl {
  // Mixer device.
  bool sdlAudio = false;
  bool mixerOpen = false;
  int frequency = kFrequency;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;

  // The synthesiser belongs to the mixer's thread, which renders the music
  // in Hook: the game thread never waits for a render. It only writes the
  // piece it wants (under `wantLock`, held for a few assignments), and Hook
  // brings the player to it before its next render. The SoundFont loads on
  // a thread of its own, so opening the device returns at once; music asked
  // for meanwhile starts as soon as the synthesiser is ready.
  std::mutex synthLock;  // the synthesiser and player: Hook, the loader, the shutdown
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::string soundFont;  // the file found ("" when none)
  std::thread loader;
  std::atomic<bool> loadFailed{false};

  // The piece wanted: its number (a new one at every Open and Close), its
  // bytes (none after a Close) and whether it is to play.
  std::mutex wantLock;
  uint64_t wantPiece = 0;
  std::shared_ptr<const std::vector<char>> wantBytes;
  bool wantPlay = false;
  // Hook's side: the piece the player holds, whether it plays, and the last
  // piece that played to its end (read by MidiMode).
  uint64_t havePiece = 0;
  bool havePlay = false;
  std::atomic<uint64_t> endedPiece{0};

  // MIDI player state of the game thread.
  std::string fileName;
  uint64_t piece = 0;
  bool open = false;
  bool played = false;

  // Buffers: each has a mixer channel of its own.
  struct Buffer {
    Mix_Chunk* chunk;
    int channel;
  };
  std::map<int32_t, Buffer> buffers;
  std::vector<bool> channelUsed;
  int32_t nextBuffer = 1;

  bool OpenMixer();
  void CloseMixer();
  void StartLoading();
  void Load(const std::string& path);
  void Follow();      // on the mixer's thread, synthLock held
  void DropPlayer();  // synthLock held
  int TakeChannel();
  void Want(std::shared_ptr<const std::vector<char>> bytes, bool play);

  static void Hook(void* self, Uint8* stream, int len);
};

bool SdlAudio::Impl::OpenMixer() {
  if (mixerOpen) return true;
  if (!sdlAudio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdlAudio = true;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) return false;
  int freq = 0, ch = 0;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &ch);
  frequency = freq;
  format = fmt;
  channels = ch;
  mixerOpen = true;
  Mix_AllocateChannels(static_cast<int>(std::max<size_t>(channelUsed.size(), 1)));
  StartLoading();
  return true;
}

// A setting of the environment that is "1".
static bool Setting(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && std::string(v) == "1";
}

void SdlAudio::Impl::StartLoading() {
  if (synth || loader.joinable() || channels != 2 || (format != AUDIO_S16SYS && format != AUDIO_F32SYS)) return;
  const std::string path = FindSoundFont();
  if (path.empty()) return;
  soundFont = path;
  loadFailed = false;
  loader = std::thread([this, path] { Load(path); });
  Mix_HookMusic(&Impl::Hook, this);
}

// A lean synthesiser: no reverb or chorus unless PARVELIN_SYNTH_EFFECTS is
// 1, at most kPolyphony voices, and only the samples of the instruments the
// pieces select are read from the SoundFont (when they are first used).
void SdlAudio::Impl::Load(const std::string& path) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, Quiet, nullptr);
  fluid_settings_t* st = new_fluid_settings();
  fluid_settings_setnum(st, "synth.sample-rate", frequency);
  fluid_settings_setstr(st, "player.timing-source", "sample");
  fluid_settings_setint(st, "synth.threadsafe-api", 0);  // one thread at a time uses it (synthLock)
  const int effects = Setting("PARVELIN_SYNTH_EFFECTS") ? 1 : 0;
  fluid_settings_setint(st, "synth.reverb.active", effects);
  fluid_settings_setint(st, "synth.chorus.active", effects);
  fluid_settings_setint(st, "synth.polyphony", kPolyphony);
  fluid_settings_setint(st, "synth.dynamic-sample-loading", 1);
  fluid_synth_t* sy = new_fluid_synth(st);
  if (!sy || fluid_synth_sfload(sy, path.c_str(), 1) == FLUID_FAILED) {
    if (sy) delete_fluid_synth(sy);
    delete_fluid_settings(st);
    loadFailed = true;
    return;
  }
  std::lock_guard<std::mutex> g(synthLock);
  settings = st;
  synth = sy;
}

void SdlAudio::Impl::Want(std::shared_ptr<const std::vector<char>> bytes, bool play) {
  std::lock_guard<std::mutex> g(wantLock);
  wantPiece = piece;
  wantBytes = std::move(bytes);
  wantPlay = play;
}

void SdlAudio::Impl::Follow() {
  uint64_t want;
  std::shared_ptr<const std::vector<char>> bytes;
  bool play;
  {
    std::lock_guard<std::mutex> g(wantLock);
    want = wantPiece;
    bytes = wantBytes;
    play = wantPlay;
  }
  if (want != havePiece) {
    DropPlayer();
    havePiece = want;
    havePlay = false;
    if (bytes) {
      player = new_fluid_player(synth);
      if (player && fluid_player_add_mem(player, bytes->data(), bytes->size()) != FLUID_OK) {
        delete_fluid_player(player);
        player = nullptr;
      }
    }
  }
  if (play && !havePlay && player && fluid_player_play(player) == FLUID_OK) havePlay = true;
  if (havePlay && player) {
    // Played to its end once the last event is past (the player itself
    // waits for the last notes to die away before it says done).
    const int total = fluid_player_get_total_ticks(player);
    if (fluid_player_get_status(player) == FLUID_PLAYER_DONE ||
        (total > 0 && fluid_player_get_current_tick(player) >= total))
      endedPiece = havePiece;
  }
}

void SdlAudio::Impl::Hook(void* self, Uint8* stream, int len) {
  auto* d = static_cast<Impl*>(self);
  std::lock_guard<std::mutex> g(d->synthLock);
  if (!d->synth) return;
  d->Follow();
  if (d->format == AUDIO_F32SYS) {
    int frames = len / static_cast<int>(2 * sizeof(float));
    auto* out = reinterpret_cast<float*>(stream);
    fluid_synth_write_float(d->synth, frames, out, 0, 2, out, 1, 2);
  } else {
    int frames = len / static_cast<int>(2 * sizeof(int16_t));
    auto* out = reinterpret_cast<int16_t*>(stream);
    fluid_synth_write_s16(d->synth, frames, out, 0, 2, out, 1, 2);
  }
}

void SdlAudio::Impl::DropPlayer() {
  if (player) {
    fluid_player_stop(player);
    delete_fluid_player(player);
    player = nullptr;
  }
  if (synth) fluid_synth_system_reset(synth);
}

void SdlAudio::Impl::CloseMixer() {
  if (loader.joinable()) loader.join();
  if (mixerOpen) {
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [id, b] : buffers) Mix_FreeChunk(b.chunk);
    buffers.clear();
    std::fill(channelUsed.begin(), channelUsed.end(), false);
    Mix_CloseAudio();
    mixerOpen = false;
  }
  {
    std::lock_guard<std::mutex> g(synthLock);
    DropPlayer();
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
    soundFont.clear();
    havePiece = 0;
    havePlay = false;
  }
  open = false;
  played = false;
  ++piece;
  Want(nullptr, false);
}

int SdlAudio::Impl::TakeChannel() {
  auto free = std::find(channelUsed.begin(), channelUsed.end(), false);
  int ch = static_cast<int>(free - channelUsed.begin());
  if (free == channelUsed.end()) {
    channelUsed.push_back(true);
    Mix_AllocateChannels(static_cast<int>(channelUsed.size()));
  } else {
    *free = true;
  }
  return ch;
}

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) { impl_->OpenMixer(); }

SdlAudio::~SdlAudio() {
  impl_->CloseMixer();
  if (impl_->sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::MidiClose() {
  Impl& d = *impl_;
  d.open = false;
  d.played = false;
  ++d.piece;
  d.Want(nullptr, false);
}

void SdlAudio::MidiSetFileName(const std::string& path) { impl_->fileName = path; }

void SdlAudio::MidiOpen() {
  Impl& d = *impl_;
  if (d.open || !d.mixerOpen || d.soundFont.empty() || d.loadFailed) return;
  auto bytes = std::make_shared<const std::vector<char>>(ReadPiece(d.fileName));
  if (bytes->size() < 14 || std::memcmp(bytes->data(), "MThd", 4) != 0) return;
  ++d.piece;
  d.open = true;
  d.played = false;
  d.Want(std::move(bytes), false);
}

void SdlAudio::MidiPlay() {
  Impl& d = *impl_;
  if (!d.open || d.played) return;
  d.played = true;
  std::lock_guard<std::mutex> g(d.wantLock);
  d.wantPlay = true;
}

int SdlAudio::MidiMode() {
  const Impl& d = *impl_;
  if (!d.open || d.loadFailed) return kMidiModeNotOpen;
  if (!d.played || d.endedPiece == d.piece) return kMidiModeStopped;
  return kMidiModePlaying;
}

int32_t SdlAudio::SoundInitialize(int32_t) { return impl_->OpenMixer() ? kDevice : 0; }

int32_t SdlAudio::SoundCreateBuffer(int32_t device, const std::vector<uint8_t>& wav,
                                    int16_t) {
  Impl& d = *impl_;
  // SDL_mixer is handed only what has a WAV header (it leaks on shorter input).
  if (device != kDevice || !d.mixerOpen || !LooksLikeWav(wav)) return 0;
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  if (!rw) return 0;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) return 0;
  int32_t id = d.nextBuffer++;
  d.buffers[id] = {chunk, d.TakeChannel()};
  return id;
}

void SdlAudio::SoundPlay(int32_t buffer) {
  auto it = impl_->buffers.find(buffer);
  if (it == impl_->buffers.end()) return;
  // Its own channel: playing again restarts the effect.
  Mix_PlayChannel(it->second.channel, it->second.chunk, 0);
}

void SdlAudio::SoundFree(int32_t buffer) {
  auto it = impl_->buffers.find(buffer);
  if (it == impl_->buffers.end()) return;
  Mix_HaltChannel(it->second.channel);
  Mix_FreeChunk(it->second.chunk);
  impl_->channelUsed[it->second.channel] = false;
  impl_->buffers.erase(it);
}

void SdlAudio::SoundTerminate(int32_t device) {
  if (device == kDevice) impl_->CloseMixer();
}

const std::string& SdlAudio::SoundFont() const {
  static const std::string kNone;
  return impl_->loadFailed ? kNone : impl_->soundFont;
}
bool SdlAudio::SynthReady() {
  std::lock_guard<std::mutex> g(impl_->synthLock);
  return impl_->synth != nullptr;
}
bool SdlAudio::MixerOpen() const { return impl_->mixerOpen; }

}  // namespace plat::sdl
