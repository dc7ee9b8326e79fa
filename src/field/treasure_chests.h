// Treasures: the one-time finds of the game (`TreasureTable`), the chest
// prompt of the dungeons, its answers and the writing back of taken chests
// when a dungeon map is read.
#pragma once

#include <cstdint>
#include <span>

namespace game {

// Where a treasure lies.
enum class TreasurePlace { Forest, DesertSouthEast, WellFloor1, WellFloor2, WellFloor3, FaceWoods,
                           MagmaLayer6, MagmaLayer7, Town };

// TreasureTable — one row per treasure 0 to 38. Town finds have no cell and
// are taken by the town window.
struct TreasureRow {
  int no;
  TreasurePlace place;
  long cell;     // -1: none (a town find)
  int item;      // the item a dungeon chest gives
};
// TreasureTable — the 39 rows, treasure 0 first.
std::span<const TreasureRow> TreasureTable();

// The place of the map the hero is in now (DungeonNo, WellFloor); the two
// magma layers both answer MagmaLayer6 (their chests are found by the cell
// alone).
TreasurePlace CurrentTreasurePlace();

// The treasure of a chest at `cell` of `place` (-1: none listed there).
int TreasureAt(TreasurePlace place, long cell);

// The write-back of an entry: every taken treasure of the map being read
// becomes its floor digit (in the magma, 1 in the chest's layer and lava in
// the other one). `place` is the map just read; MagmaLayer6 writes both
// magma layers.
void WriteBackTreasures(TreasurePlace place);

// The prompt after a move onto a chest tile (script 1 of every dungeon).
void OpenChestPrompt();
// The keys 1, 2 and 3 while the prompt waits.
void AnswerChestPrompt(int ch);
// The Enter that closes the taking: the chest becomes floor.
void CloseChest();

}  // namespace game
