// One save: the saved members of the game state and the hero's statistics,
// in the order they lie in a record file (see frame/save_files.h).
#pragma once

#include <cstdint>
#include <string>

namespace game {

// SaveRecord — one save as a record file holds it; each member but Note and
// Spare is the copy of the game state's member or the hero's statistic of the
// same name.
struct SaveRecord {
  std::string Note;        // always written empty; read and ignored
  int16_t PlaySeconds = 0;
  int16_t WorldViewA = 0;
  int16_t WorldViewB = 0;
  int16_t WorldPos = 0;
  int16_t Spare = 0;       // reserved: written 0, ignored when read
  uint8_t WorldFacing = 0;
  int16_t EncounterSteps = 0;
  int16_t EnemyLevel = 0;  // the byte member, widened
  int16_t BattleCount = 0;
  int16_t MaxShots = 0;    // the byte member, widened
  int16_t Hp = 0, HpM = 0, Mp = 0, MpM = 0, Sc = 0, ScM = 0, Lv = 0, Kou = 0,
          Bou = 0;
  uint8_t ItemCount[100] = {};
  int16_t MagicLearned[50] = {};
  int16_t TreasureTaken[1000] = {};
  int16_t StoryFlags[1000] = {};
};

}  // namespace game
