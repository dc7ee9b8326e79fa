// The synthesiser the game plays its music with, shared by the sound backend
// and the measurement tools: its settings, and the set-up of a piece's
// channels before it plays.
#pragma once

#include <fluidsynth.h>

#include <cstddef>
#include <string>

#include "platform/midi_starts.h"

namespace plat::sdl {

// Voices sounded at once at most (the pieces use far fewer).
inline constexpr int kLeanPolyphony = 128;

// No reverb or chorus unless `effects`, at most kLeanPolyphony voices, and
// only the samples of the instruments the channels have chosen are kept in
// memory (read from the SoundFont when first chosen, dropped when no
// channel has them any more).
fluid_settings_t* NewLeanSettings(double sampleRate, bool effects);

// The settings of NewLeanSettings (without effects) and the way the backend
// renders with them, in words: the key of a piece rendered at build time
// holds it, so a changed synthesiser is never played from an old file.
std::string LeanDescription(double sampleRate, int bufferFrames);

// After a reset, before a piece plays: each channel whose first event is a
// program change gets that program now (so its samples are read here, not
// in the first render), and each channel the piece never plays gives up the
// instrument the reset gave it (so its samples are dropped). The sound of
// the piece stays the same: no note sounds on a channel before the program
// it would have had.
void PrepareChannels(fluid_synth_t* synth, const midi::ChannelStarts& starts);

// After a reset: a player holding the piece of `bytes` bytes, with the
// channels prepared for it (PrepareChannels); null, with every channel
// prepared for no piece, when there is none or it cannot be read. The
// backend and the tools that render as it does all start a piece so.
fluid_player_t* LoadPiece(fluid_synth_t* synth, const char* bytes, size_t size);

// Whether the player has played its piece to its end: done, or its last
// event passed (the player itself waits for the last notes to die away
// before it says done). `totalTicks` keeps the piece's length once known
// (0 until then): reading it walks every event.
bool PlayedToEnd(fluid_player_t* player, int& totalTicks);

}  // namespace plat::sdl
