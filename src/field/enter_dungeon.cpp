// The entries of the dungeons: the map read afresh, the hero placed, the
// music, the countdown and the cells written back from the saved and kept
// progress (taken chests first, then answered tablets, story cells and cell
// 0), and the three ways out.
#include "field/enter_dungeon.h"

#include "field/dang_f.h"
#include "field/dungeon_table.h"
#include "field/main_f.h"
#include "field/map_file.h"
#include "field/mati_f.h"
#include "field/quizzes.h"
#include "field/treasure_chests.h"
#include "field/world_map.h"
#include "frame/music_player.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"
#include "state/scenes.h"

namespace game {

namespace {

bool Story(int flag) { return IsSet(G.StoryFlags[flag]); }

// Reads the slot's map and takes its size and caption.
void ReadInto(int slot) {
  ReadDungeonMap(slot);
  // Dereferenced unchecked, so the slot must have a table row; the entries pass constants from 0
  // to 6.
  const DungeonRow& row = *DungeonMapRow(slot);
  G.DungeonMapWidth = static_cast<int16_t>(row.width);
  G.DungeonMapHeight = static_cast<int16_t>(row.height);
  DangF().SetCaption(row.caption);
}

// Changes only the loaded map. ReadDungeonMap replaces the whole slot, so patches must follow the
// read and be made again at each entry.
void Patch(int slot, long cell, char digit) { PatchCell(G.DungeonMaps[slot], cell, digit); }

// Hide the world map, show the dungeon window (its activation draws the
// view once the entry has returned), roll the countdown.
void ShowDungeon() {
  MainF().Hide();
  if (SceneRegistered(Scene::Dungeon))
    ShowScene(Scene::Dungeon);
  else
    DangF().Show();
  RollEntryCountdown();
}

// Shows a field window through the seam when it is registered there.
void ShowField(Scene scene, plat::Form& window) {
  if (SceneRegistered(scene))
    ShowScene(scene);
  else
    window.Show();
}

// Runs only with ViaPassage raised and lowers it at once, so each entry needs it set again. Floors
// 2 and 3 set no DungeonNo, music or window: they count on floor 1 having done so, and roll the
// countdown themselves because they skip ShowDungeon.
void EnterWell() {
  if (!IsSet(G.ViaPassage)) return;
  G.ViaPassage = 0;
  switch (G.WellFloor) {
    case 1:
      ReadInto(2);
      G.DungeonNo = Dungeon::Well;
      ShowDungeon();
      // Coming from above starts at the way up to the town, with music; coming from below starts
      // at the stairs down and leaves the music alone.
      if (IsSet(G.WellFromAbove)) {
        G.DungeonPos = 1889;
        PlayMusic(G.MusicDungeon3, 1);
      } else {
        G.DungeonPos = 2009;
      }
      G.InDungeon = 1;
      WriteBackTreasures(TreasurePlace::WellFloor1);
      Patch(2, 0, '0');
      if (IsSet(G.WellFlags[0])) Patch(2, 2129, '1');
      break;
    case 2:
      ReadInto(3);
      RollEntryCountdown();
      G.DungeonPos = IsSet(G.WellFromAbove) ? 1769 : 1889;
      G.InDungeon = 1;
      WriteBackTreasures(TreasurePlace::WellFloor2);
      Patch(3, 0, '0');
      if (IsSet(G.WellFlags[17])) Patch(3, 2369, '1');
      break;
    case 3:
      ReadInto(4);
      RollEntryCountdown();
      G.DungeonPos = 1769;
      G.WellFlags[18] = 0;
      G.InDungeon = 1;
      WriteBackTreasures(TreasurePlace::WellFloor3);
      Patch(4, 0, '0');
      if (Story(StoryFlag::HolyVesselFound)) Patch(4, 1889, '1');
      break;
    default: break;
  }
}

void EnterForest() {
  ReadInto(0);
  G.DungeonNo = Dungeon::Forest;
  ShowDungeon();
  // One row of 100 above cell 9948, which lies in the exit strip 9946 to 9951: the hero starts
  // just inside, and one step down leaves.
  G.DungeonPos = 9848;
  PlayMusic(G.MusicDungeon1, 1);
  G.InDungeon = 1;
  WriteBackTreasures(TreasurePlace::Forest);
  if (Story(StoryFlag::ForestBossBeaten)) Patch(0, 789, '0');
  Patch(0, 0, '0');
}

void EnterFaceWoods() {
  if (!Story(StoryFlag::HolyVesselFound)) return;
  ReadInto(5);
  G.DungeonNo = Dungeon::FaceWoods;
  ShowDungeon();
  G.DungeonPos = 5129;
  PlayMusic(G.MusicDungeon1, 1);
  G.InDungeon = 1;
  WriteBackTreasures(TreasurePlace::FaceWoods);
  WriteBackAnsweredQuizzes();
  if (Story(StoryFlag::HolyStatueFound)) Patch(5, 686, '1');
  Patch(5, 0, '0');
}

void EnterDesertSouthEast() {
  ReadInto(1);
  G.DungeonNo = Dungeon::DesertSouthEast;
  ShowDungeon();
  // ViaPassage is used up here; otherwise a later entry by the world entrance would also start at
  // the passage cell 8252.
  if (IsSet(G.ViaPassage)) {
    G.DungeonPos = 8252;
    G.ViaPassage = 0;
  } else {
    G.DungeonPos = 16314;
  }
  PlayMusic(G.MusicDungeon2, 1);
  G.InDungeon = 1;
  WriteBackTreasures(TreasurePlace::DesertSouthEast);
  // Tile 5 is in this dungeon's walkable list, tile 7 is not: 8252 can be entered, 7990 blocks.
  if (Story(StoryFlag::WaterSpiritBeaten)) Patch(1, 8252, '5');
  if (Story(StoryFlag::CrystalFreed)) Patch(1, 7990, '7');
}

void EnterMagma() {
  // Both layers are loaded at entry. ReadDungeonMap sets neither size nor caption, and the values
  // ReadInto takes from row 6 fit both, as the two rows agree in them.
  ReadDungeonMap(7);
  ReadInto(6);
  G.DungeonNo = Dungeon::MagmaLayer1;
  ShowDungeon();
  G.DungeonPos = 6544;
  PlayMusic(G.MusicDungeon3, 1);
  G.InDungeon = 1;
  WriteBackTreasures(TreasurePlace::MagmaLayer6);
  // The layers are patched in opposite ways at cell 264: tile 2 is not walkable in the magma, tile
  // 1 is.
  if (Story(StoryFlag::FinalPhase)) {
    Patch(6, 264, '2');
    Patch(7, 264, '1');
  }
  Patch(6, 0, '0');
  Patch(7, 0, '0');
}

}  // namespace

void ReadDungeonMap(int slot) {
  const DungeonRow* row = DungeonMapRow(slot);
  if (row == nullptr) return;
  G.DungeonMaps[slot] = ReadMapFile(row->file);
}

void RollEntryCountdown() {
  // With Rnd below 1 the roll ends at 44; 0.5 gives 25. A battle starts on the step that finds the
  // count at 1, so a roll of 5 means the fifth counted step.
  G.EncounterSteps = static_cast<int16_t>(plat::Int(40 * plat::Rnd() + 5));
}

void EnterDungeon() {
  const long at = G.WorldPos;
  if (at == kWellEntrance) {
    EnterWell();
    return;
  }
  if (at == kForestEntrance) {
    EnterForest();
    return;
  }
  for (long cell : kFaceWoodsEntrances)
    if (at == cell) {
      EnterFaceWoods();
      return;
    }
  if (at == kDesertSouthEastEntrance) {
    EnterDesertSouthEast();
    return;
  }
  if (at == kMagmaEntrance) EnterMagma();
}

void LeaveDungeonToWorld() {
  PlayMusic(G.MusicMap, 1);
  DangF().Unload();
  ShowField(Scene::WorldMap, MainF());
}

void LeaveDungeonToFirstTown() {
  PlayMusic(G.MusicTown, 1);
  DangF().Unload();
  if (SceneRegistered(Scene::Town)) ShowScene(Scene::Town);
}

void LeaveDungeonThroughPassage() {
  // The other two ways out do not set WorldPos; here the hero surfaces at another cell, and both
  // it and ViaPassage are set before EnterTown runs.
  G.WorldPos = static_cast<int16_t>(kDesertTownCell);
  DangF().Unload();
  G.ViaPassage = kFlagSet;
  EnterTown();
}

}  // namespace game
