// The world map: its size, the tile codes (`WorldTileTable`), the cells with
// a meaning (`WorldCellTable`), reading "mainmap.mdt" and the patches after
// each read.
#pragma once

#include <string>

namespace game {

inline constexpr int kWorldWidth = 200, kWorldHeight = 150;
inline constexpr const char* kWorldMapFile = "mainmap.mdt";

// WorldCellTable — the world cells with a meaning.
inline constexpr long kWorldStartCell = 4606;
inline constexpr long kWorldLeftTurnOnlyCell = 1005;
inline constexpr long kWorldUltimateSpellCell = 16850;
inline constexpr long kFirstTownCell = 4426;
inline constexpr long kFarEastTownCell = 10558;
inline constexpr long kDesertTownCell = 23645;
inline constexpr long kDesertSouthEastCell = 25047;
inline constexpr long kMagmaCell = 25716;

// WorldTileTable — may the hero walk onto a tile code (-1: no tile).
bool WorldWalkable(int code);

// Reads "mainmap.mdt" into WorldMap.
void ReadWorldMap();
// The patches after each read: the three towns; with withEntrances (a loaded
// save) also the two dungeon entrances opened by story flags 1 and 6.
void ApplyWorldPatches(bool withEntrances);

// May the hero stand on a cell of WorldMap as it is once the patches above
// are made (false for a cell the text lacks).
bool WorldCellStandable(long cell, bool withEntrances);

// Writes one digit into a map text at a cell index (nothing when the text
// lacks the cell).
void PatchCell(std::string& map, long cell, char digit);

}  // namespace game
