/*
 * Joins fields of the global state G into one JSON object by plain string concatenation, changing
 * nothing in G. Numbers go through std::to_string, the ten-slot arrays through List and the
 * message through Quoted.
 */
#include "battle/battle_dump.h"

#include <cstdio>
#include <string>

#include "state/game_state.h"

namespace game {
namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

template <class T>
std::string List(const T* values, int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

}  // namespace

// Switches is the sum of the three phase switches: 765 when all stand at 255, 0 when the battle is
// paused.
std::string BattleDumpJson() {
  return "{\"HeroX\":" + std::to_string(G.HeroX) + ",\"HeroY\":" + std::to_string(G.HeroY) +
         ",\"HeroFacing\":" + std::to_string(G.HeroFacing) + ",\"MaxShots\":" + std::to_string(G.MaxShots) +
         ",\"InputLocked\":" + std::to_string(G.InputLocked) + ",\"TimedLockArmed\":" +
         std::to_string(G.TimedLockArmed) + ",\"GameOver\":" + std::to_string(G.GameOver) +
         ",\"BossBattle\":" + std::to_string(G.BossBattle) + ",\"EnemyCount\":" + std::to_string(G.EnemyCount) +
         ",\"EnemyAlive\":" + List(G.EnemyAlive, 10) + ",\"EnemyHp\":" + List(G.EnemyHp, 10) +
         ",\"EnemyX\":" + List(G.EnemyX, 10) + ",\"EnemyY\":" + List(G.EnemyY, 10) +
         ",\"DropItem\":" + List(G.DropItem, 10) +
         ",\"Switches\":" + std::to_string(G.EnemyAiOn + G.HeroShotsOn + G.EnemyShotsOn) +
         ",\"InfoMessage\":" + Quoted(G.InfoMessage) + "}";
}

}  // namespace game
