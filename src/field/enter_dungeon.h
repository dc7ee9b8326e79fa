// Entering and leaving the dungeons.
#pragma once

namespace game {

// EnterDungeon — enters the dungeon whose world entrance is WorldPos: reads
// its map (the well's floor by WellFloor, both magma layers), places the
// hero, plays its music, writes back the saved and kept progress and shows
// the dungeon window; nothing for any other world cell. The First Town's
// well sets ViaPassage -1, WellFloor 1 and WellFromAbove -1 first; the
// desert town's passage sets WorldPos 25047 and ViaPassage -1 first.
void EnterDungeon();

// The ways out of a dungeon.
// To the world map with its music; WorldPos keeps the entrance cell.
void LeaveDungeonToWorld();
// Up the well into the First Town as the hero left it.
void LeaveDungeonToFirstTown();
// Through the passage of the desert south-east into the desert town.
void LeaveDungeonThroughPassage();

// Reads a map file into its dungeon map slot (an empty map when missing).
void ReadDungeonMap(int slot);
// Rolls the encounter countdown of an entry: 5 to 44.
void RollEntryCountdown();

}  // namespace game
