#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/files.h"
#include "platform/midi_starts.h"
#include "platform/prerendered_music.h"
#include "platform/render_ahead.h"
#include "platform/sdl/lean_synth.h"
#include "platform/soundfont.h"

namespace plat::sdl {
namespace {

constexpr int32_t kDevice = 1;
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
// Buffers of music rendered in one go while a piece plays (RenderAhead):
// the mixer's thread wakes once per buffer either way, but brings the
// synthesiser's voices and samples back into the caches only once per go
// (the first 64 frames after a wake cost about four times the others). Eight
// buffers are 186 ms of music, about 3 ms of rendering.
constexpr int kAheadBuffers = 8;

void Quiet(int, const char*, void*) {}

// Hands the allocator's free pages back to the system.
void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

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

  // The synthesiser is shared by the mixer's thread, which renders the
  // music in Hook, and a worker thread of its own, which loads the SoundFont
  // and then makes every change of piece: the reset, the new player, the
  // instruments of its channels (reading their samples). The game thread
  // never waits for either: it only writes the piece it wants (under
  // `wantLock`, held for a few assignments) and wakes the worker. Hook never
  // waits for the worker either: while the worker holds the synthesiser, or
  // has not yet brought it to the piece wanted, the music is silent for that
  // render. So opening the device returns at once, and music asked for
  // before the SoundFont is ready starts as soon as it is.
  std::mutex synthLock;  // the synthesiser and player: Hook, the worker, the shutdown
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  int playerTicks = 0;    // the player's length in ticks, once known
  std::string soundFont;  // the file found ("" when none)
  uint64_t soundFontBytes = 0;
  std::string synthDescription;  // the settings, as the key of a rendered piece holds them
  std::thread worker;
  std::condition_variable wake;  // with wantLock: a new piece is wanted, or stop
  bool stopWorker = false;
  std::atomic<bool> loadFailed{false};
  std::atomic<bool> ready{false};  // the SoundFont is loaded (read without synthLock, which Hook must get)

  // The piece wanted: its number (a new one at every Open and Close), its
  // bytes (none after a Close) and whether it is to play.
  std::mutex wantLock;
  uint64_t wantPiece = 0;
  std::shared_ptr<const std::vector<char>> wantBytes;
  bool wantPlay = false;
  // The piece rendered when the game was built, when there is one for it:
  // the mixer's thread plays it and the synthesiser has no piece.
  std::shared_ptr<RenderedPiece> wantRendered;
  // The synthesiser's side (synthLock): the piece the player holds, whether
  // it plays, and the last piece that played to its end (read by MidiMode).
  uint64_t havePiece = 0;
  bool havePlay = false;
  std::atomic<uint64_t> endedPiece{0};
  // The mixer's thread's own: the music rendered ahead of the device.
  RenderAhead ahead{kAheadBuffers};
  uint64_t aheadPiece = 0;  // the piece the synthesiser was at when it rendered them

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
  bool Load(const std::string& path);
  void Work(const std::string& path);  // the worker thread
  void Switch(uint64_t want, const std::shared_ptr<const std::vector<char>>& bytes);  // synthLock held
  bool Follow();      // on the mixer's thread, synthLock held
  bool PlayedToEnd();  // the same
  void Render(Uint8* out, int bytes);  // the same
  void DropPlayer();  // synthLock held
  int TakeChannel();
  void Want(std::shared_ptr<const std::vector<char>> bytes, bool play,
            std::shared_ptr<RenderedPiece> rendered = nullptr);
  std::shared_ptr<RenderedPiece> RenderedFor(const std::vector<char>& bytes) const;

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
  if (synth || worker.joinable() || channels != 2 || (format != AUDIO_S16SYS && format != AUDIO_F32SYS)) return;
  const std::string path = FindSoundFont();
  if (path.empty()) return;
  soundFont = path;
  std::error_code ec;
  soundFontBytes = std::filesystem::file_size(path, ec);
  // The pieces are rendered at build time without effects.
  synthDescription = Setting("PARVELIN_SYNTH_EFFECTS") ? "" : LeanDescription(kFrequency, kChunkFrames);
  loadFailed = false;
  {
    std::lock_guard<std::mutex> g(wantLock);
    stopWorker = false;
  }
  worker = std::thread([this, path] { Work(path); });
  Mix_HookMusic(&Impl::Hook, this);
}

// The lean synthesiser (NewLeanSettings); PARVELIN_SYNTH_EFFECTS=1 turns
// reverb and chorus on.
bool SdlAudio::Impl::Load(const std::string& path) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, Quiet, nullptr);
  fluid_settings_t* st = NewLeanSettings(frequency, Setting("PARVELIN_SYNTH_EFFECTS"));
  fluid_synth_t* sy = new_fluid_synth(st);
  if (!sy || fluid_synth_sfload(sy, path.c_str(), 1) == FLUID_FAILED) {
    if (sy) delete_fluid_synth(sy);
    delete_fluid_settings(st);
    loadFailed = true;
    return false;
  }
  // Until a piece asks for them, no channel keeps an instrument.
  PrepareChannels(sy, midi::ChannelStarts{});
  std::lock_guard<std::mutex> g(synthLock);
  settings = st;
  synth = sy;
  ready = true;
  return true;
}

void SdlAudio::Impl::Work(const std::string& path) {
  if (!Load(path)) return;
  uint64_t done = 0;
  for (;;) {
    uint64_t want;
    std::shared_ptr<const std::vector<char>> bytes;
    {
      std::unique_lock<std::mutex> g(wantLock);
      wake.wait(g, [&] { return stopWorker || wantPiece != done; });
      if (stopWorker) return;
      want = wantPiece;
      bytes = wantBytes;
    }
    {
      std::lock_guard<std::mutex> g(synthLock);
      if (synth) Switch(want, bytes);
    }
    done = want;
    // The samples of the instruments the old piece alone used are free now.
    ReturnFreeMemory();
  }
}

// Brings the synthesiser to a new piece (or to none): stops the old one,
// resets, and makes the player with the channels prepared for it.
void SdlAudio::Impl::Switch(uint64_t want, const std::shared_ptr<const std::vector<char>>& bytes) {
  DropPlayer();
  havePlay = false;
  playerTicks = 0;
  player = LoadPiece(synth, bytes ? bytes->data() : nullptr, bytes ? bytes->size() : 0);
  havePiece = want;
}

void SdlAudio::Impl::Want(std::shared_ptr<const std::vector<char>> bytes, bool play,
                          std::shared_ptr<RenderedPiece> rendered) {
  std::shared_ptr<RenderedPiece> old;
  {
    std::lock_guard<std::mutex> g(wantLock);
    wantPiece = piece;
    wantBytes = std::move(bytes);
    wantPlay = play;
    old = std::move(wantRendered);  // closed outside the lock
    wantRendered = std::move(rendered);
  }
  wake.notify_one();
}

// The rendered file of the piece named, when it was made from these bytes
// with this SoundFont and these settings for a device like this one (and
// PARVELIN_PRERENDERED is not "0").
std::shared_ptr<RenderedPiece> SdlAudio::Impl::RenderedFor(const std::vector<char>& bytes) const {
  const char* allow = std::getenv("PARVELIN_PRERENDERED");
  if ((allow && std::string(allow) == "0") || format != AUDIO_S16LSB || channels != 2 ||
      frequency != kRenderedFrequency || soundFont.empty() || synthDescription.empty())
    return nullptr;
  const uint64_t key = RenderedKey(bytes, soundFont, soundFontBytes, synthDescription);
  return RenderedPiece::Open(RenderedPathFor(fileName), key, frequency);
}

// Starts the piece once it is to play and records when it has ended; false
// while the synthesiser is not yet at the piece wanted (the worker's turn).
bool SdlAudio::Impl::Follow() {
  uint64_t want;
  bool play;
  {
    std::lock_guard<std::mutex> g(wantLock);
    want = wantPiece;
    play = wantPlay;
  }
  if (want != havePiece) return false;
  if (aheadPiece != havePiece) {  // the worker changed the piece since the last call
    ahead.Clear();
    aheadPiece = havePiece;
  }
  if (play && !havePlay && player && fluid_player_play(player) == FLUID_OK) havePlay = true;
  // As the piece stood after the music the device has been given so far.
  if (ahead.EndedAtLastBuffer()) endedPiece = havePiece;
  return true;
}

bool SdlAudio::Impl::PlayedToEnd() { return havePlay && player && sdl::PlayedToEnd(player, playerTicks); }

void SdlAudio::Impl::Render(Uint8* out, int bytes) {
  if (format == AUDIO_F32SYS) {
    auto* f = reinterpret_cast<float*>(out);
    fluid_synth_write_float(synth, bytes / static_cast<int>(2 * sizeof(float)), f, 0, 2, f, 1, 2);
  } else {
    auto* s = reinterpret_cast<int16_t*>(out);
    fluid_synth_write_s16(synth, bytes / static_cast<int>(2 * sizeof(int16_t)), s, 0, 2, s, 1, 2);
  }
}

void SdlAudio::Impl::Hook(void* self, Uint8* stream, int len) {
  auto* d = static_cast<Impl*>(self);
  // A rendered piece is played from its file, silent until it is to play;
  // its end is told after the buffer that reaches it, as the synthesiser's.
  std::shared_ptr<RenderedPiece> rendered;
  uint64_t want = 0;
  bool play = false;
  {
    std::lock_guard<std::mutex> g(d->wantLock);
    rendered = d->wantRendered;
    want = d->wantPiece;
    play = d->wantPlay;
  }
  if (rendered) {
    d->ahead.Clear();
    if (!play || len <= 0) return;
    if (rendered->Ended()) d->endedPiece = want;
    rendered->Next(stream, static_cast<size_t>(len));
    return;
  }
  // The stream comes silent; it stays so while the worker has the
  // synthesiser or has yet to bring it to the piece wanted. Either means the
  // piece changes, so what was rendered ahead for the old one is dropped.
  std::unique_lock<std::mutex> g(d->synthLock, std::try_to_lock);
  if (!g.owns_lock() || !d->synth || !d->Follow()) {
    d->ahead.Clear();
    return;
  }
  // Ahead only while a piece plays: until then each render must see the
  // piece wanted, and a start of play must begin at the next buffer.
  d->ahead.Next(stream, len, d->havePlay, [d](Uint8* out, int bytes) {
    d->Render(out, bytes);
    return d->PlayedToEnd();
  });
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
  if (worker.joinable()) {
    {
      std::lock_guard<std::mutex> g(wantLock);
      stopWorker = true;
    }
    wake.notify_one();
    worker.join();
  }
  if (mixerOpen) {
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [id, b] : buffers) Mix_FreeChunk(b.chunk);
    buffers.clear();
    std::fill(channelUsed.begin(), channelUsed.end(), false);
    Mix_CloseAudio();
    mixerOpen = false;
  }
  // The mixer's thread has ended: nothing of the old device waits.
  ahead.Clear();
  aheadPiece = 0;
  {
    std::lock_guard<std::mutex> g(synthLock);
    DropPlayer();
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
    ready = false;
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
  std::shared_ptr<RenderedPiece> rendered = d.RenderedFor(*bytes);
  ++d.piece;
  d.open = true;
  d.played = false;
  // A rendered piece leaves the synthesiser without one (and its samples).
  if (rendered) d.Want(nullptr, false, std::move(rendered));
  else d.Want(std::move(bytes), false);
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
bool SdlAudio::SynthReady() { return impl_->ready; }
bool SdlAudio::MixerOpen() const { return impl_->mixerOpen; }

}  // namespace plat::sdl
