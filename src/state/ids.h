// Named identifiers of the game's shared tables: story flags, treasures,
// items, spells, towns, dungeons and bosses, by the numbers the tables give
// them, and the one test of a 16-bit flag.
#pragma once

#include <cstdint>

namespace game {

// IsSet — a 16-bit flag of the game state is set when it holds -1; any other
// value (0, or a damaged save's stray number) reads as clear.
constexpr bool IsSet(int16_t flag) { return flag == -1; }
// The value a set flag holds.
inline constexpr int16_t kFlagSet = -1;

// StoryFlagTable — story progress, elements 0 to 9 of StoryFlags.
namespace StoryFlag {
inline constexpr int ForestBossBeaten = 0;   // boss 0 beaten
inline constexpr int KingQuestAccepted = 1;  // the king's quest accepted
inline constexpr int WaterSpiritBeaten = 2;  // boss 1 beaten
inline constexpr int KingRewardGiven = 3;    // the storeroom trap is armed
inline constexpr int CrystalFreed = 4;       // the crystal freed the hero
inline constexpr int HolyVesselFound = 5;    // the well's guardian beaten
inline constexpr int HolyStatueFound = 6;    // the lizard beaten; flight possible
inline constexpr int ElderSatisfied = 7;     // the elder's 50 visits
inline constexpr int SlotJackpotGiven = 8;   // the slot machine's 444 prize
inline constexpr int FinalPhase = 9;         // the holy diamond found
inline constexpr int Count = 10;
}  // namespace StoryFlag

// TreasureTable — one-time finds 0 to 38 (35 dungeon chests, four town finds).
namespace Treasure {
inline constexpr int DesertTownMemo = 5;     // the memo chest of the desert town
inline constexpr int SecretSpot = 6;         // the First Town's secret spot
inline constexpr int PalaceChestExp = 7;     // palace upper floor, cell 299
inline constexpr int PalaceChestSword = 8;   // palace upper floor, cell 1290
inline constexpr int Count = 39;
}  // namespace Treasure

// ItemTable — the 21 kinds of items, by id (the index into ItemCount).
namespace Item {
inline constexpr int Candy = 0;              // キャンディ
inline constexpr int Herb = 1;               // ハーブ
inline constexpr int Exp200 = 2;             // 経験値アップ200
inline constexpr int PhysicalUp = 3;         // フィジカルアップ
inline constexpr int StoreroomKey = 4;       // 宮殿の倉庫の鍵
inline constexpr int SecretMemo = 5;         // ヒミツのメモ
inline constexpr int SecretBook = 6;         // 秘密の魔法書 (teaches Sonic)
inline constexpr int BlueSword = 7;          // 青い剣
inline constexpr int FireBullet = 8;         // 火の弾
inline constexpr int MagicNut = 9;           // 魔法の木の実
inline constexpr int WaterBullet = 10;       // 水の弾 (never given)
inline constexpr int Chocolate = 11;         // チョコレート
inline constexpr int Lavender = 12;          // ラベンダー
inline constexpr int Exp1500 = 13;           // 経験値アップ1500
inline constexpr int HolyVessel = 14;        // 聖なる器
inline constexpr int HolyStatue = 15;        // 聖なる銅像
inline constexpr int SecretBook2 = 16;       // 秘密の魔法書２ (teaches Attack Seal)
inline constexpr int MagicFeather = 17;      // 魔法の羽
inline constexpr int AromaCandle = 18;       // アロマキャンドル
inline constexpr int Heart = 19;             // ハート
inline constexpr int HolyDiamond = 20;       // 聖なるダイア
inline constexpr int Count = 21;
}  // namespace Item

// MagicTable — the 21 spells, by id (the index into MagicLearned).
namespace Spell {
inline constexpr int Fire1 = 0;
inline constexpr int Ice1 = 1;
inline constexpr int Heal1 = 2;
inline constexpr int Thunder1 = 3;
inline constexpr int Fire2 = 4;
inline constexpr int Sonic = 5;
inline constexpr int Speed1 = 6;
inline constexpr int Stop1 = 7;
inline constexpr int Steadia1 = 8;
inline constexpr int Ice2 = 9;
inline constexpr int Thunder2 = 10;
inline constexpr int AttackSeal = 11;
inline constexpr int Heal2 = 12;
inline constexpr int Fire3 = 13;
inline constexpr int Ice3 = 14;
inline constexpr int Thunder3 = 15;
inline constexpr int Speed2 = 16;
inline constexpr int Stop2 = 17;
inline constexpr int Heal3 = 18;
inline constexpr int Steadia2 = 19;
inline constexpr int Ultimate = 20;
inline constexpr int Count = 21;
}  // namespace Spell

// TownTable — TownNo of the town window.
namespace Town {
inline constexpr int FirstTown = 0;
inline constexpr int DesertTown = 1;
inline constexpr int PalaceGround = 2;
inline constexpr int PalaceUpper = 3;
inline constexpr int FarEastTown = 4;
inline constexpr int Count = 5;
}  // namespace Town

// DungeonTable — DungeonNo of the dungeon window (3 and 4 are only the map
// slots of the well's floors 2 and 3, which run under DungeonNo 2).
namespace Dungeon {
inline constexpr int Forest = 0;
inline constexpr int DesertSouthEast = 1;
inline constexpr int Well = 2;
inline constexpr int WellFloor2Slot = 3;
inline constexpr int WellFloor3Slot = 4;
inline constexpr int FaceWoods = 5;
inline constexpr int MagmaLayer1 = 6;
inline constexpr int MagmaLayer2 = 7;
}  // namespace Dungeon

// BossTable — BossNo of a boss battle.
namespace Boss {
inline constexpr int WillOWisp = 0;          // the forest boss
inline constexpr int WaterSpirit = 1;
inline constexpr int BloodshotEye = 2;       // the well's guardian
inline constexpr int Lizard = 3;             // the face woods' boss
inline constexpr int CursedDiamond = 4;      // the magma's boss
inline constexpr int Groith = 5;             // the final boss
inline constexpr int Count = 6;
}  // namespace Boss

}  // namespace game
