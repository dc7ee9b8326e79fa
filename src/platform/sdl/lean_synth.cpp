/*
 * Sets up the synthesiser for a piece of music and tells when the piece is over. The settings come
 * first; then, for each piece, LoadPiece builds a player and hands the piece's channel starts to
 * PrepareChannels. PlayedToEnd is asked while it plays, with a tick count the caller keeps.
 */
#include "platform/sdl/lean_synth.h"

namespace plat::sdl {

fluid_settings_t* NewLeanSettings(double sampleRate, bool effects) {
  fluid_settings_t* st = new_fluid_settings();
  fluid_settings_setnum(st, "synth.sample-rate", sampleRate);
  // Song time advances with the samples rendered, not the clock, so buffers rendered early keep
  // the tempo.
  fluid_settings_setstr(st, "player.timing-source", "sample");
  fluid_settings_setint(st, "synth.threadsafe-api", 0);  // its user keeps it to one thread at a time
  fluid_settings_setint(st, "synth.reverb.active", effects ? 1 : 0);
  fluid_settings_setint(st, "synth.chorus.active", effects ? 1 : 0);
  fluid_settings_setint(st, "synth.polyphony", kLeanPolyphony);
  fluid_settings_setint(st, "synth.dynamic-sample-loading", 1);
  // Whoever plays a piece resets the synthesiser before it and prepares its
  // channels (PrepareChannels); the player must not reset them again.
  fluid_settings_setint(st, "player.reset-synth", 0);
  return st;
}

std::string LeanDescription(double sampleRate, int bufferFrames) {
  return "fluidsynth " + std::string(fluid_version_str()) + ", rate " + std::to_string(sampleRate) + ", polyphony " +
         std::to_string(kLeanPolyphony) + ", no effects, sample timing, dynamic samples, buffers of " +
         std::to_string(bufferFrames) + " frames, 16-bit";
}

void PrepareChannels(fluid_synth_t* synth, const midi::ChannelStarts& starts) {
  const int channels = fluid_synth_count_midi_channels(synth);
  for (int c = 0; c < 16 && c < channels; ++c) {
    switch (starts[c].kind) {
      case midi::ChannelStart::Kind::Program: fluid_synth_program_change(synth, c, starts[c].program); break;
      case midi::ChannelStart::Kind::Unused: fluid_synth_unset_program(synth, c); break;
      case midi::ChannelStart::Kind::Default: break;
    }
  }
}

fluid_player_t* LoadPiece(fluid_synth_t* synth, const char* bytes, size_t size) {
  fluid_player_t* player = bytes ? new_fluid_player(synth) : nullptr;
  // A player that cannot take the piece is deleted, so from here on a failure and null bytes look
  // alike.
  if (player && fluid_player_add_mem(player, bytes, size) != FLUID_OK) {
    delete_fluid_player(player);
    player = nullptr;
  }
  midi::ChannelStarts starts;  // no piece: every channel unused
  if (player) starts = midi::ReadChannelStarts(reinterpret_cast<const uint8_t*>(bytes), size);
  PrepareChannels(synth, starts);
  return player;
}

bool PlayedToEnd(fluid_player_t* player, int& totalTicks) {
  // The caller must set totalTicks to 0 for each new piece, or the old length would be used.
  if (totalTicks <= 0) totalTicks = fluid_player_get_total_ticks(player);
  // Without the check for a known length, 0 >= 0 would end a piece at once. With 1920 ticks, tick
  // 1919 still plays and 1920 is the end.
  return fluid_player_get_status(player) == FLUID_PLAYER_DONE ||
         (totalTicks > 0 && fluid_player_get_current_tick(player) >= totalTicks);
}

}  // namespace plat::sdl
