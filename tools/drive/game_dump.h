// The game's part of every driver dump (JSON): the play clock, the music,
// the world position, the encounter counters, the item counts, the
// statistics and the battle field (hero, enemies, drops). Each area of the
// game writes its own block in a function of its own below.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "field/message_window.h"
#include "platform/headless/audio_log.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace drive {

using Json = nlohmann::ordered_json;

// The play clock, the music and the world map's counters.
inline void DumpWorld(Json& j, const plat::headless::AudioLog* audio) {
  const game::GameState& g = game::G;
  std::string piece = audio ? audio->OpenPiece() : std::string();
  const size_t slash = piece.find_last_of("/\\");
  if (slash != std::string::npos) piece = piece.substr(slash + 1);
  j["play_seconds"] = g.PlaySeconds;
  j["play_time"] = g.PlayTimeText;
  j["music_loop"] = g.MusicLoop;
  j["music_piece"] = piece;
  j["world_pos"] = g.WorldPos;
  j["world_facing"] = g.WorldFacing;
  j["in_dungeon"] = g.InDungeon;
  j["encounter_steps"] = g.EncounterSteps;
  j["enemy_level"] = g.EnemyLevel;
  j["battle_count"] = g.BattleCount;
}

// The item counts 0 to 20 and the hero's statistics as their texts.
inline void DumpHero(Json& j) {
  const game::GameState& g = game::G;
  Json items = Json::array();
  for (int i = 0; i <= 20; ++i) items.push_back(g.ItemCount[i]);
  j["items"] = items;
  static const char* const names[game::kStatCount] = {"Hp", "HpM", "Mp", "MpM", "Sc", "ScM", "Lv", "Kou", "Bou"};
  Json stats = Json::object();
  for (int i = 0; i < game::kStatCount; ++i) stats[names[i]] = game::Stats().Text(static_cast<game::Stat>(i));
  j["stats"] = stats;
}

// The battle field: the hero, the ten enemy slots and the ten drop slots.
inline void DumpBattle(Json& j) {
  const game::GameState& g = game::G;
  Json b = Json::object();
  b["hero_x"] = g.HeroX;
  b["hero_y"] = g.HeroY;
  b["input_locked"] = g.InputLocked;
  b["enemy_count"] = g.EnemyCount;
  Json enemies = Json::array();
  for (int i = 0; i < 10; ++i)
    enemies.push_back(Json{{"alive", g.EnemyAlive[i]}, {"x", g.EnemyX[i]}, {"y", g.EnemyY[i]},
                           {"hp", g.EnemyHp[i]}, {"exp", g.EnemyExp[i]}});
  b["enemies"] = enemies;
  Json drops = Json::array();
  for (int i = 0; i < 10; ++i) drops.push_back(g.DropItem[i]);
  b["drops"] = drops;
  j["battle"] = b;
}

// The dungeon window's state, the well's flags and the tablets' power.
inline void DumpDungeon(Json& j) {
  const game::GameState& g = game::G;
  Json d = Json::object();
  d["dungeon_no"] = g.DungeonNo;
  d["dungeon_pos"] = g.DungeonPos;
  d["dungeon_facing"] = g.DungeonFacing;
  d["well_floor"] = g.WellFloor;
  d["dg_event_id"] = g.DgEventId;
  d["dg_event_step"] = g.DgEventStep;
  d["dg_message_open"] = g.DgMessageOpen;
  d["dg_answer_pending"] = g.DgAnswerPending;
  d["effect_on"] = g.EffectOn;
  j["dungeon"] = d;
  Json wells = Json::array();
  for (int16_t f : g.WellFlags) wells.push_back(f);
  j["well_flags"] = wells;
  j["quiz_power"] = g.QuizPower;
  Json answered = Json::array();
  for (int16_t f : g.QuizAnswered) answered.push_back(f);
  j["quiz_answered"] = answered;
}

// The town window's place and talk, the story and treasure flags, and the
// last text given to a message window (markup included).
inline void DumpTown(Json& j) {
  const game::GameState& g = game::G;
  j["town"] = Json{{"town_no", g.TownNo},       {"town_pos", g.TownPos},     {"town_facing", g.TownFacing},
                   {"talking", g.Talking},      {"talk_id", g.TalkId},       {"talk_step", g.TalkStep},
                   {"choice_pending", g.ChoicePending}, {"typing", g.TownMessageTyping}};
  Json flags = Json::array();  // the story flags 0 to 9, the treasures 0 to 38
  for (int i = 0; i < 10; ++i) flags.push_back(g.StoryFlags[i]);
  j["story_flags"] = flags;
  Json taken = Json::array();
  for (int i = 0; i < 39; ++i) taken.push_back(g.TreasureTaken[i]);
  j["treasure_taken"] = taken;
  j["last_message"] = game::LastMessageText();
}

// The spells learned, the four stock slots, the spell waiting for its target
// and the flight's facing.
inline void DumpMagic(Json& j) {
  const game::GameState& g = game::G;
  Json learned = Json::array();  // the flags of spells 0 to 20
  for (int i = 0; i <= 20; ++i) learned.push_back(g.MagicLearned[i]);
  j["magic_learned"] = learned;
  auto slots = [](const game::StockSlot (&s)[2]) {
    Json a = Json::array();
    for (const game::StockSlot& slot : s) a.push_back(Json{{"caption", slot.caption}, {"tag", slot.tag}});
    return a;
  };
  j["item_stock"] = slots(game::Stats().ISt);
  j["magic_stock"] = slots(game::Stats().MSt);
  j["pending_magic"] = Json{{"pending", g.MagicPending},
                            {"id", g.PendingMagicId},
                            {"needs_confirm", g.MagicNeedsConfirm},
                            {"animating", g.MagicAnimating}};
  j["flight_facing"] = g.FlightFacing;
}

// audio: the recording music player, for the piece that is open ("" if none).
inline std::string GameDump(const plat::headless::AudioLog* audio) {
  Json j = Json::object();
  DumpWorld(j, audio);
  DumpHero(j);
  DumpBattle(j);
  DumpTown(j);
  DumpDungeon(j);
  DumpMagic(j);
  // Texts that are not valid UTF-8 are written with replacement characters.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace drive
