/*
 * Reads the world map text and decides where the hero can stand. Each read replaces the whole text
 * and so drops earlier patches, which is why ApplyWorldPatches has to follow it. The table of
 * patches serves both the writing and the standing test, so the two agree. PatchCell also serves
 * the dungeon maps.
 */
#include "field/world_map.h"

#include "field/map_file.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {

// Codes 1, 2 and 9 block the hero, as does -1.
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

namespace {

// The patched cells: the three towns always, the two dungeon entrances (on a
// loaded save) once their story flag is set.
struct WorldPatch {
  long cell;
  char digit;
  int storyFlag;  // -1: patched whenever the towns are
};
constexpr WorldPatch kWorldPatches[] = {
    {kFirstTownCell, '6', -1},      {kDesertTownCell, '8', -1},
    {kDesertSouthEastCell, '7', StoryFlag::KingQuestAccepted}, {kFarEastTownCell, '6', -1},
    {kMagmaCell, '7', StoryFlag::HolyStatueFound},
};

bool PatchApplies(const WorldPatch& p, bool withEntrances) {
  if (p.storyFlag < 0) return true;
  return withEntrances && IsSet(G.StoryFlags[p.storyFlag]);
}

}  // namespace

void ApplyWorldPatches(bool withEntrances) {
  for (const WorldPatch& p : kWorldPatches)
    if (PatchApplies(p, withEntrances)) PatchCell(G.WorldMap, p.cell, p.digit);
}

// Looks through the patches without writing them, so the answer is the same before and after
// ApplyWorldPatches with the same argument.
bool WorldCellStandable(long cell, bool withEntrances) {
  if (cell < 0 || cell >= static_cast<long>(G.WorldMap.size())) return false;
  char code = G.WorldMap[static_cast<size_t>(cell)];
  for (const WorldPatch& p : kWorldPatches)
    if (p.cell == cell && PatchApplies(p, withEntrances)) code = p.digit;
  // A character that is not a digit is refused before it is turned into a code.
  return code >= '0' && code <= '9' && WorldWalkable(code - '0');
}

}  // namespace game
