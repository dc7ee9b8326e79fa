// The game's side of the driver's "set NAME VALUE" line: one field of the
// game state, named as the game names it, written at the moment the line
// runs. A field with elements is named with its index, "StoryFlags(9)".
//
// To add a field, add one row to SetFields(): its name, the number of
// elements (0 for a plain field) and the write. Int() covers any integer
// member and refuses values its type cannot hold.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "state/hero_stats.h"
#include "state/game_state.h"

namespace drive {

struct SetField {
  const char* name;
  int elements;  // 0: a plain field; else indexes 0 to elements - 1
  // Writes the value into element k (0 for a plain field); false with a
  // reason when the value does not fit.
  std::function<bool(int k, const std::string& value, std::string& error)> write;
};

// Parses a whole decimal integer (an optional sign, digits, nothing else).
inline bool ParseInteger(const std::string& text, long long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// A writer for an integer member: member(k) is the element to write.
template <typename T>
std::function<bool(int, const std::string&, std::string&)> Int(std::function<T&(int)> member) {
  return [member](int k, const std::string& value, std::string& error) {
    long long v = 0;
    if (!ParseInteger(value, v)) {
      error = "\"" + value + "\" is no whole number";
      return false;
    }
    if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
        v > static_cast<long long>(std::numeric_limits<T>::max())) {
      error = value + " does not fit the field";
      return false;
    }
    member(k) = static_cast<T>(v);
    return true;
  };
}

// A hero statistic: the text is written as every window writes it, so its
// rule runs (a maximum clamps its value, Hp 0 starts the game over, Sc runs
// level-ups).
inline std::function<bool(int, const std::string&, std::string&)> StatText(game::Stat s) {
  return [s](int, const std::string& value, std::string&) {
    game::Stats().SetText(s, value);
    return true;
  };
}

// The used elements of the arrays: story flags 0 to 9, treasures 0 to 38,
// items and spells 0 to 20.
inline constexpr int kStoryFlags = 10, kTreasures = 39, kItems = 21, kSpells = 21;

inline const std::vector<SetField>& SetFields() {
  using game::G;
  static const std::vector<SetField> fields = {
      {"WorldPos", 0, Int<int16_t>([](int) -> int16_t& { return G.WorldPos; })},
      {"TownPos", 0, Int<int16_t>([](int) -> int16_t& { return G.TownPos; })},
      {"EncounterSteps", 0, Int<int16_t>([](int) -> int16_t& { return G.EncounterSteps; })},
      {"EnemyLevel", 0, Int<uint8_t>([](int) -> uint8_t& { return G.EnemyLevel; })},
      {"BattleCount", 0, Int<int16_t>([](int) -> int16_t& { return G.BattleCount; })},
      {"StoryFlags", kStoryFlags, Int<int16_t>([](int k) -> int16_t& { return G.StoryFlags[k]; })},
      {"TreasureTaken", kTreasures, Int<int16_t>([](int k) -> int16_t& { return G.TreasureTaken[k]; })},
      {"ItemCount", kItems, Int<uint8_t>([](int k) -> uint8_t& { return G.ItemCount[k]; })},
      {"MagicLearned", kSpells, Int<int16_t>([](int k) -> int16_t& { return G.MagicLearned[k]; })},
      {"DungeonPos", 0, Int<int16_t>([](int) -> int16_t& { return G.DungeonPos; })},
      {"DungeonFacing", 0, Int<uint8_t>([](int) -> uint8_t& { return G.DungeonFacing; })},
      {"WellFloor", 0, Int<uint8_t>([](int) -> uint8_t& { return G.WellFloor; })},
      {"WellFromAbove", 0, Int<int16_t>([](int) -> int16_t& { return G.WellFromAbove; })},
      {"ViaPassage", 0, Int<int16_t>([](int) -> int16_t& { return G.ViaPassage; })},
      {"WellFlags", 19, Int<int16_t>([](int k) -> int16_t& { return G.WellFlags[k]; })},
      {"QuizPower", 0, Int<uint8_t>([](int) -> uint8_t& { return G.QuizPower; })},
      {"QuizAnswered", 7, Int<int16_t>([](int k) -> int16_t& { return G.QuizAnswered[k]; })},
      {"EnemyHp", 10, Int<int32_t>([](int k) -> int32_t& { return G.EnemyHp[k]; })},
      {"Hp", 0, StatText(game::Stat::Hp)},
      {"HpM", 0, StatText(game::Stat::HpM)},
      {"Mp", 0, StatText(game::Stat::Mp)},
      {"MpM", 0, StatText(game::Stat::MpM)},
      {"Sc", 0, StatText(game::Stat::Sc)},
      {"ScM", 0, StatText(game::Stat::ScM)},
      {"Lv", 0, StatText(game::Stat::Lv)},
      {"Kou", 0, StatText(game::Stat::Kou)},
      {"Bou", 0, StatText(game::Stat::Bou)},
  };
  return fields;
}

// The driver's set hook: NAME or NAME(k), then the value.
inline bool GameSet(const std::string& name, const std::string& value, std::string& error) {
  std::string base = name;
  int k = -1;
  const size_t open = name.find('(');
  if (open != std::string::npos) {
    long long index = 0;
    if (name.back() != ')' || !ParseInteger(name.substr(open + 1, name.size() - open - 2), index) || index < 0 ||
        index > 100000) {
      error = "bad index in " + name;
      return false;
    }
    base = name.substr(0, open);
    k = static_cast<int>(index);
  }
  for (const SetField& f : SetFields()) {
    if (base != f.name) continue;
    if (f.elements == 0 && k >= 0) {
      error = base + " has no elements";
      return false;
    }
    if (f.elements > 0 && (k < 0 || k >= f.elements)) {
      error = base + " needs an index from 0 to " + std::to_string(f.elements - 1);
      return false;
    }
    return f.write(k < 0 ? 0 : k, value, error);
  }
  error = "no field " + base;
  return false;
}

}  // namespace drive
