#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/files.h"
#include "platform/soundfont.h"

namespace plat::sdl {
namespace {

constexpr int32_t kDevice = 1;
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;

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

  // The shared synthesiser; the mutex guards it and the player against the
  // mixer's thread, which renders the music in Hook.
  std::mutex lock;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::string soundFont;

  // MIDI player state.
  std::string fileName;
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
  void LoadSynth();
  void DropPlayer();  // with lock held
  int TakeChannel();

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
  LoadSynth();
  return true;
}

void SdlAudio::Impl::LoadSynth() {
  if (synth || channels != 2 || (format != AUDIO_S16SYS && format != AUDIO_F32SYS)) return;
  std::string path = FindSoundFont();
  if (path.empty()) return;
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, Quiet, nullptr);
  settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", frequency);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_settings_setint(settings, "synth.threadsafe-api", 1);
  synth = new_fluid_synth(settings);
  if (!synth || fluid_synth_sfload(synth, path.c_str(), 1) == FLUID_FAILED) {
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
    return;
  }
  soundFont = path;
  Mix_HookMusic(&Impl::Hook, this);
}

void SdlAudio::Impl::Hook(void* self, Uint8* stream, int len) {
  auto* d = static_cast<Impl*>(self);
  std::lock_guard<std::mutex> g(d->lock);
  if (!d->synth) return;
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
    std::lock_guard<std::mutex> g(lock);
    DropPlayer();
    open = false;
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
    soundFont.clear();
  }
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
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->DropPlayer();
  impl_->open = false;
  impl_->played = false;
}

void SdlAudio::MidiSetFileName(const std::string& path) { impl_->fileName = path; }

void SdlAudio::MidiOpen() {
  Impl& d = *impl_;
  if (d.open || !d.mixerOpen) return;
  std::vector<char> bytes = ReadPiece(d.fileName);
  std::lock_guard<std::mutex> g(d.lock);
  if (!d.synth || bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) return;
  d.player = new_fluid_player(d.synth);
  if (!d.player) return;
  if (fluid_player_add_mem(d.player, bytes.data(), bytes.size()) != FLUID_OK) {
    delete_fluid_player(d.player);
    d.player = nullptr;
    return;
  }
  d.open = true;
  d.played = false;
}

void SdlAudio::MidiPlay() {
  std::lock_guard<std::mutex> g(impl_->lock);
  if (!impl_->open || impl_->played) return;
  if (fluid_player_play(impl_->player) == FLUID_OK) impl_->played = true;
}

int SdlAudio::MidiMode() {
  std::lock_guard<std::mutex> g(impl_->lock);
  if (!impl_->open) return kMidiModeNotOpen;
  if (!impl_->played) return kMidiModeStopped;
  // Played to its end once the last event is past (the player itself waits
  // for the last notes to die away before it says done).
  fluid_player_t* p = impl_->player;
  int total = fluid_player_get_total_ticks(p);
  bool ended = fluid_player_get_status(p) == FLUID_PLAYER_DONE ||
               (total > 0 && fluid_player_get_current_tick(p) >= total);
  return ended ? kMidiModeStopped : kMidiModePlaying;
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

const std::string& SdlAudio::SoundFont() const { return impl_->soundFont; }
bool SdlAudio::MixerOpen() const { return impl_->mixerOpen; }

}  // namespace plat::sdl
