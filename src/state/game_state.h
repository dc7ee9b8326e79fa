// The one record of program-wide game variables.
//
// Widths: 16-bit = int16_t, byte = uint8_t, 32-bit = int32_t, flag = int16_t
// holding -1 (set) or 0, time = float seconds since midnight, text =
// std::string in UTF-8 (converted to code page 932 only at the file edge).
//
// Array bounds: every array is declared with its upper bound + 1 elements and
// indexed with the game's own indices.  All arrays start at 0 except
// SaveSlots, whose slots are 1 to 3; its element 0 is unused.
//
// Every member is 0 / empty at program start (the one instance is
// value-initialised).  Members not listed in NewGame below keep that value
// through a new game.
#pragma once

#include <cstdint>
#include <string>

#include "state/save_record.h"

namespace game {

// PolyPoint — a vertex for the polygon routine: two 32-bit signed values, x
// then y.
struct PolyPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// GameState — the record of the program-wide game variables (G).
struct GameState {
  // --- Sound ---
  int32_t SoundHandle = 0;   // sound device handle; 0 = none
  int32_t SndHeroHurt = 0;   // buffer of "Snd01.wav"; 0 = none
  int32_t SndShot = 0;       // buffer of "Snd02.wav"
  int32_t SndEnemyHit = 0;   // buffer of "Snd03.wav"

  // --- Music: full paths, set once at start-up ---
  std::string MusicJingle, MusicOpening, MusicStart, MusicMap, MusicBattle,
      MusicItem, MusicVictory, MusicLearned, MusicLevelUp, MusicGameOver,
      MusicBoss1, MusicBoss2, MusicDungeon1, MusicDungeon2, MusicDungeon3,
      MusicTown, MusicPalace, MusicOther1, MusicOther2, MusicEnding;
  uint8_t MusicLoop = 0;     // 1: replay the current piece when it stops

  // --- Frame, play clock and save staging ---
  int16_t PlaySeconds = 0;          // saved
  std::string PlayTimeText;         // "h:m:s" without leading zeros
  int16_t LoadingGame = 0;          // flag
  int16_t NewGameAfterPrologue = 0; // flag
  SaveRecord SaveSlots[4];          // slots 1 to 3; 0 unused

  // --- World map ---
  std::string WorldMap;             // 30000 tile digits, 200 x 150
  int16_t WorldPos = 0;             // position; saved
  uint8_t WorldFacing = 0;          // facing; saved
  int16_t WorldViewA = 0;           // 5 once the world map was shown; saved
  int16_t WorldViewB = 0;           // likewise; saved
  int16_t EncounterSteps = 0;       // saved
  uint8_t EnemyLevel = 0;           // saved
  int16_t BattleCount = 0;          // saved
  float LastMoveTime = 0;
  uint8_t FlightFacing = 0;         // facing
  uint8_t InDungeon = 0;            // 1 in a dungeon, 0 on the world map
  int16_t BattleStarting = 0;       // flag

  // --- Towns ---
  std::string TownMaps[100];        // 0 to 4 used
  int16_t TownMapWidth = 0, TownMapHeight = 0;
  int16_t TownPos = 0;              // position
  uint8_t TownFacing = 0;           // facing; 0 until the first arrow key
  uint8_t TownNo = 0;
  uint8_t TalkId = 0, TalkStep = 0;
  int16_t Talking = 0;              // flag
  int16_t TownMessageTyping = 0;    // flag
  int16_t ChoicePending = 0;        // flag
  int16_t HeroHidden = 0;           // flag
  int16_t CreditsMode = 0;          // flag

  // --- Dungeons ---
  std::string DungeonMaps[100];     // 0 to 7 used
  int16_t DungeonMapWidth = 0, DungeonMapHeight = 0;
  int16_t DungeonPos = 0;           // position
  uint8_t DungeonFacing = 0;        // facing
  uint8_t DungeonNo = 0;            // 0, 1, 2, 5, 6, 7
  uint8_t DgEventId = 0, DgEventStep = 0;
  int16_t DgMessageOpen = 0;        // flag
  int16_t MessageTyping = 0;        // flag
  int16_t DgAnswerPending = 0;      // flag
  uint8_t WellFloor = 0;            // 1 to 3; 0 until first entered
  int16_t WellFromAbove = 0;        // flag
  int16_t WellFlags[19] = {};       // flags 0 to 18
  uint8_t QuizPower = 0;            // 0 to 140
  int16_t QuizAnswered[7] = {};     // flags 0 to 6
  int16_t ViaPassage = 0;           // flag

  // --- Screen effects of the town and dungeon views ---
  int16_t EffectOn = 0;             // flag
  uint8_t EffectKind = 0;
  int16_t EffectPending = 0;        // flag
  int32_t EffectTargetCell[10] = {};  // 0 column, 1 row

  // --- Battle: the hero ---
  int16_t HeroX = 0, HeroY = 0;
  uint8_t HeroFacing = 0;           // facing
  uint8_t HeroState = 0;            // 1 normal, 2 hurt
  uint8_t MaxShots = 0;             // saved
  uint8_t AttackReadiness = 0;      // 0 to 100
  float LastShotTime = 0;
  float LastHurtTime = 0;
  int16_t InputLocked = 0;          // flag
  int16_t TimedLockArmed = 0;       // flag
  uint8_t TimedLockSeconds = 0;
  float TimedLockStart = 0;
  int16_t GameOver = 0;             // flag

  // --- Battle: enemies (slots 0 to 9) ---
  uint8_t EnemyCount = 0;
  int16_t EnemyX[10] = {}, EnemyY[10] = {};
  int16_t EnemyAlive[10] = {};      // flags
  int16_t EnemyKind[10] = {};
  std::string EnemyName[10];
  int32_t EnemyHp[10] = {}, EnemyHpMax[10] = {};
  int16_t EnemyAttack[10] = {};
  int16_t EnemyExp[10] = {};
  int16_t EnemyMoveTick[10] = {}, EnemyAttackTick[10] = {};
  int16_t BossBattle = 0;           // flag
  uint8_t BossNo = 0;               // 0 to 5
  uint8_t BattleTerrain = 0;

  // --- Battle: shots, drops and obstacles ---
  int16_t ShotX[50] = {}, ShotY[50] = {};
  uint8_t ShotDir[50] = {};         // 1 to 4; 0 = free slot
  int16_t ShotPower[50] = {};
  int16_t ShotAge[50] = {};
  uint8_t ShotSprite = 0;
  int16_t EnemyShotX[50] = {}, EnemyShotY[50] = {};
  uint8_t EnemyShotDir[50] = {};    // 1 to 8 clockwise; 0 = free slot
  int16_t EnemyShotPower[50] = {}, EnemyShotInterval[50] = {};
  int16_t EnemyShotTick[50] = {};
  uint8_t DropItem[10] = {};        // 255 = none (0 before any game)
  int16_t DropX[10] = {}, DropY[10] = {};
  uint8_t ObstacleCount = 0;        // 1 to 5
  uint8_t ObstacleW[5] = {}, ObstacleH[5] = {};
  int16_t ObstacleX[5] = {}, ObstacleY[5] = {};
  int16_t ObstacleKind[5] = {};     // 1 rock, 2 tree, 3 cactus; 0 = none

  // --- Battle: run switches, magic and effects ---
  uint8_t EnemyAiOn = 0, HeroShotsOn = 0, EnemyShotsOn = 0;  // 255 or 0
  int16_t MagicPending = 0;         // flag
  uint8_t PendingMagicId = 0;
  int16_t MagicNeedsConfirm = 0;    // flag
  int16_t MagicAnimating = 0;       // flag
  int16_t MagicTargetX = 0, MagicTargetY = 0;
  int16_t BlueSwordUsed = 0;        // flag
  float SpeedStart = 0, StopStart = 0, SteadiaStart = 0;
  uint8_t SpeedLevel = 0, StopLevel = 0, SteadiaLevel = 0;
  int16_t SealActive = 0;           // flag
  uint8_t SealDurability = 0;
  PolyPoint PolyPoints[16];

  // --- Battle: floating numbers (0 to 49 used) and the message strip ---
  int16_t PopupActive[100] = {};    // flags
  int32_t PopupValue[100] = {};
  uint8_t PopupFrame[100] = {};     // 0 to 6
  int32_t PopupX[100] = {}, PopupY[100] = {};
  int16_t PopupKind[100] = {};      // 0 damage, 1 heal, 2 maximum raised
  std::string InfoMessage;          // lines joined by '\n'
  float InfoMessageTime = 0;

  // --- Saved progress ---
  uint8_t ItemCount[100] = {};      // by item id (0 to 20 used)
  int16_t MagicLearned[50] = {};    // flags by spell id (0 to 20 used)
  int16_t TreasureTaken[1000] = {}; // flags (0 to 38 used)
  int16_t StoryFlags[1000] = {};    // flags (0 to 9 used)
};

// The one instance, zeroed at program start.  Not copied, never reset.
extern GameState G;

// What a new game sets; every other member keeps its program-start value
// (story flags, treasures, battle count and play time stay 0).
namespace NewGame {
inline constexpr int16_t WorldPos = 4606;
inline constexpr uint8_t WorldFacing = 1;
inline constexpr int EncounterStepsMin = 5;   // 5 to 44 at random
inline constexpr int EncounterStepsMax = 44;
inline constexpr uint8_t EnemyLevel = 1;
inline constexpr uint8_t MaxShots = 1;
inline constexpr uint8_t CandyItemId = 0;     // ItemCount all 0, then candy = 3
inline constexpr uint8_t CandyCount = 3;
// MagicLearned all 0; DropItem all NoDrop; LoadingGame 0; the world map is
// read from "mainmap.mdt" and patched.
}  // namespace NewGame

inline constexpr uint8_t NoDrop = 255;  // DropItem of an empty drop slot
inline constexpr int16_t kTrue = -1;    // a set flag

// Ceilings of the encounter counters: the battle count stops at the largest
// 16-bit value and the enemy level at the largest byte, so the longest game
// plays on at the top enemy level.
inline constexpr int16_t kMaxBattleCount = 32767;
inline constexpr uint8_t kMaxEnemyLevel = 255;
// The largest countdown any roll gives (a new game 44, the desert dungeon 79).
inline constexpr int16_t kMaxEncounterSteps = 79;

}  // namespace game
