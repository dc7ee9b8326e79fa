// The game's part of every driver dump (JSON): the play clock, the music,
// the world position, the encounter counters, the item counts, the
// statistics and the battle field (hero, enemies, drops).
#pragma once

#include <string>

#include "battle/hero_stats.h"
#include "platform/headless/audio_log.h"
#include "state/game_state.h"

namespace drive {

// audio: the recording music player, for the piece that is open ("" if none).
inline std::string GameDump(const plat::headless::AudioLog* audio) {
  const game::GameState& g = game::G;
  auto num = [](const std::string& key, long v) { return "\"" + key + "\":" + std::to_string(v); };
  auto quoted = [](const std::string& v) {
    std::string out = "\"";
    for (char c : v) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  };
  std::string piece = audio ? audio->OpenPiece() : std::string();
  const size_t slash = piece.find_last_of("/\\");
  if (slash != std::string::npos) piece = piece.substr(slash + 1);
  std::string s = "{" + num("play_seconds", g.PlaySeconds) + ",\"play_time\":" + quoted(g.PlayTimeText) + "," +
                  num("music_loop", g.MusicLoop) + ",\"music_piece\":" + quoted(piece) + "," +
                  num("world_pos", g.WorldPos) + "," + num("world_facing", g.WorldFacing) + "," +
                  num("in_dungeon", g.InDungeon) + "," + num("encounter_steps", g.EncounterSteps) + "," +
                  num("enemy_level", g.EnemyLevel) + "," + num("battle_count", g.BattleCount) + ",\"items\":[";
  for (int i = 0; i <= 20; ++i) s += (i ? "," : "") + std::to_string(g.ItemCount[i]);
  s += "],\"stats\":{";
  static const char* const names[game::kStatCount] = {"Hp", "HpM", "Mp", "MpM", "Sc", "ScM", "Lv", "Kou", "Bou"};
  for (int i = 0; i < game::kStatCount; ++i)
    s += (i ? ",\"" : "\"") + std::string(names[i]) + "\":" + quoted(game::Stats().Text(static_cast<game::Stat>(i)));
  s += "},\"battle\":{" + num("hero_x", g.HeroX) + "," + num("hero_y", g.HeroY) + "," +
       num("input_locked", g.InputLocked) + "," + num("enemy_count", g.EnemyCount) + ",\"enemies\":[";
  for (int i = 0; i < 10; ++i)
    s += std::string(i ? "," : "") + "{" + num("alive", g.EnemyAlive[i]) + "," + num("x", g.EnemyX[i]) + "," +
         num("y", g.EnemyY[i]) + "," + num("hp", g.EnemyHp[i]) + "," + num("exp", g.EnemyExp[i]) + "}";
  s += "],\"drops\":[";
  for (int i = 0; i < 10; ++i) s += (i ? "," : "") + std::to_string(g.DropItem[i]);
  return s + "]}}";
}

}  // namespace drive
