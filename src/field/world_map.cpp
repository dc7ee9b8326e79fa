#include "field/world_map.h"

#include "field/map_file.h"
#include "state/game_state.h"

namespace game {

bool WorldWalkable(int code) {
  switch (code) {
    case 0: case 3: case 4: case 5: case 6: case 7: case 8: return true;
    default: return false;
  }
}

void ReadWorldMap() { G.WorldMap = ReadMapFile(kWorldMapFile); }

void PatchCell(std::string& map, long cell, char digit) {
  if (cell >= 0 && cell < static_cast<long>(map.size())) map[static_cast<size_t>(cell)] = digit;
}

void ApplyWorldPatches(bool withEntrances) {
  PatchCell(G.WorldMap, kFirstTownCell, '6');
  PatchCell(G.WorldMap, kDesertTownCell, '8');
  PatchCell(G.WorldMap, kFarEastTownCell, '6');
  if (!withEntrances) return;
  if (G.StoryFlags[1]) PatchCell(G.WorldMap, kDesertSouthEastCell, '7');
  if (G.StoryFlags[6]) PatchCell(G.WorldMap, kMagmaCell, '7');
}

}  // namespace game
