/*
 * Walks the hero through the town and palace maps and starts whatever the cell he reaches holds.
 * EnterTown chooses the map from WorldPos; after that OnKeyDown turns the hero, tests the target
 * cell, runs the step and hands over to the handler of the current TownNo. That handler changes
 * the map, leaves the window or opens a talk. TownNo, the map size and TownPos in G describe one
 * place together, so all of them must be set before the view is drawn. While Talking is set,
 * OnKeyDown drops its keys.
 */
#include "field/mati_f.h"

#include "assets/pictures.h"
#include "field/dungeon_table.h"
#include "field/encounters.h"
#include "field/enter_dungeon.h"
#include "field/field_views.h"
#include "field/map_file.h"
#include "field/scene_view.h"
#include "field/town_table.h"
#include "field/world_map.h"
#include "frame/music_player.h"
#include "platform/events.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"
#include "state/scenes.h"

namespace game {

namespace {

constexpr int kViewSize = kTile * kViewCells;

const plat::Image& Strip(int townNo) {
  // Static because TownView keeps the address of the returned image; a local one would be gone
  // before the drawing.
  static const plat::Image none(11 * kTile, kTile);
  switch (townNo) {
    case Town::FirstTown: return assets::Picture("MatiF.Hikei0");
    case Town::DesertTown: return assets::Picture("MatiF.Hikei1");
    case Town::PalaceGround: return assets::Picture("MatiF.Hikei2");
    case Town::PalaceUpper: return assets::Picture("MatiF.Hikei3");
    case Town::FarEastTown: return assets::Picture("MatiF.Hikei4");
    default: return none;
  }
}

// Built anew for each draw, so the strip follows TownNo after a change of map.
ViewContext TownView(MatiFWindow& w) {
  ViewContext v;
  TownViewFromState(v);
  v.strip = &Strip(G.TownNo);
  v.kyara = &assets::Picture("Kyara");
  v.kyaraK = &assets::Picture("KyaraK");
  v.main = &w.Main.surface;
  v.mainS = &w.MainS.surface;
  return v;
}

// Returns a reference, so PatchCell on it changes the stored map itself. Such patches last until
// ReadTown replaces the text.
std::string& CurrentMap() { return G.TownMaps[G.TownNo]; }

// The tile code of a cell of the current town map (-1 when the text lacks it).
int CodeAt(long cell) { return CellCode(CurrentMap(), cell, G.TownMapWidth, G.TownMapHeight); }

bool Flag(int storyFlag) { return IsSet(G.StoryFlags[storyFlag]); }

// Puts the window on a town map of the table: number, size and caption.
void SetTown(MatiFWindow& w, int townNo) {
  // The row is used without a test, so townNo must be a map that the table holds.
  const TownRow* row = TownRowOf(townNo);
  G.TownNo = static_cast<uint8_t>(townNo);
  G.TownMapWidth = static_cast<int16_t>(row->width);
  G.TownMapHeight = static_cast<int16_t>(row->height);
  w.SetCaption(row->caption);
}

// Reads a town map afresh from its file.
void ReadTown(int townNo) { G.TownMaps[townNo] = ReadMapFile(TownRowOf(townNo)->mapFile); }

}  // namespace

MatiFWindow::MatiFWindow()
    : Form("MatiF", kViewSize, kViewSize, plat::FrameStyle::FixedDialog, TownRowOf(Town::FirstTown)->caption),
      Main(*this, "Main", 0, 0, kViewSize, kViewSize),
      MainS(*this, "MainS", 0, 0, kTile * kBackCells, kTile * kBackCells) {
  backColor = plat::Rgb(192, 192, 192);
  keyPreview = true;
  MainS.visible = false;
  MainS.designAutoRedraw = true;
  // A click on the view sets the final phase at once.
  Main.onClick = [] { G.StoryFlags[StoryFlag::FinalPhase] = kFlagSet; };
}

// The visit and press counts go back to zero here along with the step flag, so they last no longer
// than the window's state.
void MatiFWindow::Reset() {
  Moving = 0;
  WelcomeVisits = 0;
  ElderVisits = 0;
  SecretSpotPresses = 0;
  Message.Reset();
  MainS.visible = false;
  Main.surface.font = plat::FontSpec{"ＭＳ Ｐゴシック", 12, true};
}

void MatiFWindow::OnLoad() { CentreOnScreen(); }

void MatiFWindow::OnActivate() { DrawTownView(); }

void MatiFWindow::DrawTownView() {
  DrawRestingView(TownView(*this));
  // The effect comes second because the resting view would paint over it.
  DrawKouka();
}

void MatiFWindow::ScrollTownView(uint8_t frame) { DrawStepFrame(TownView(*this), frame); }

void MatiFWindow::ShowTownMessage(const std::string& text) {
  Message.Show(text, G.TownMessageTyping, Main.surface, [this] {
    if (!IsSet(G.CreditsMode)) {
      DrawTownView();
      return;
    }
    for (plat::Surface* s : {&Main.surface, &MainS.surface}) {
      // Copy mode makes the black replace the old picture even if an earlier draw left the surface
      // in merge mode.
      s->drawMode = plat::MixMode::Copy;
      s->FilledBox(0, 0, s->Width(), s->Height(), plat::Rgb(0, 0, 0));
    }
  });
}

void MatiFWindow::BossDeta() { BattleStartSequence(BattleStarter::TownBoss, *this, Main.surface); }

// --- Key-down: the step and the cells -------------------------------------

void MatiFWindow::OnKeyDown(int keyCode, int) {
  // A key that arrives during a step, a talk or typing is dropped here, before it can turn the
  // hero or change TownPos.
  if (IsSet(Moving) || IsSet(G.Talking) || IsSet(G.TownMessageTyping)) return;
  int facing = 0;
  long delta = 0;
  switch (keyCode) {
    case plat::key::Left: facing = 2; delta = -1; break;
    // Cells are numbered row by row, so a row up is one map width less: on a map 30 wide, Up from
    // cell 95 gives 65.
    case plat::key::Up: facing = 4; delta = -G.TownMapWidth; break;
    case plat::key::Right: facing = 3; delta = 1; break;
    case plat::key::Down: facing = 1; delta = G.TownMapWidth; break;
    default: break;
  }
  bool moved = false;
  if (facing != 0) {
    G.TownFacing = static_cast<uint8_t>(facing);
    // The hero turns before the target is tested, so a blocked arrow still changes TownFacing.
    // PalaceUpperKey relies on this for its doors, which need a facing but no step.
    DrawHeroSprite(Main.surface, G.TownFacing, assets::Picture("Kyara"), assets::Picture("KyaraK"));
    const long target = G.TownPos + delta;
    if (TownStepAllowed(G.TownNo, CodeAt(target), facing)) {
      Step(target);
      moved = true;
    }
  }
  // Four of the maps act only after a real step, so an arrow against a wall does not repeat a
  // cell's action. The upper floor also gets keys that moved nobody.
  switch (G.TownNo) {
    case Town::FirstTown: if (moved) FirstTownCell(); break;
    case Town::DesertTown: if (moved) DesertTownCell(); break;
    case Town::PalaceGround: if (moved) PalaceGroundCell(); break;
    case Town::PalaceUpper: PalaceUpperKey(moved); break;
    case Town::FarEastTown: if (moved) FarEastCell(); break;
    default: break;
  }
}

void MatiFWindow::Step(long target) {
  // TownPos must change before the frames, which are drawn from the new position.
  RunViewStep(
      Moving, [&] { G.TownPos = static_cast<int16_t>(target); },
      [&](int frame) { ScrollTownView(static_cast<uint8_t>(frame)); });
}

// WorldPos is left alone, so the hero returns to the world cell it already holds.
void MatiFWindow::LeaveForWorldMap() {
  PlayMusic(G.MusicMap, 1);
  Hide();
  ShowScene(Scene::WorldMap);
}

void MatiFWindow::FirstTownCell() {
  if (IsTownExit(Town::FirstTown, G.TownPos)) {
    LeaveForWorldMap();
    return;
  }
  OpenTalkAt(G.TownPos);
}

void MatiFWindow::DesertTownCell() {
  if (G.TownPos == TownCell::Passage) {
    // The passage down into the desert south-east dungeon.
    G.WorldPos = static_cast<int16_t>(kDesertSouthEastEntrance);
    Unload();
    // EnterTown reads this flag to put the hero back on the passage instead of at the usual
    // arrival cell, and then clears it.
    G.ViaPassage = kFlagSet;
    EnterDungeon();
    return;
  }
  if (IsTownExit(Town::DesertTown, G.TownPos)) {
    LeaveForWorldMap();
    return;
  }
  // A negative arrival means that the cell is no palace door.
  if (PalaceArrivalFor(G.TownPos) >= 0) {
    PalaceDoor();
    return;
  }
  OpenTalkAt(G.TownPos);
}

// A palace door: refused while the crystal's freed hero would be caught
// again (until the final phase), else the ground floor read afresh.
void MatiFWindow::PalaceDoor() {
  if (Flag(StoryFlag::CrystalFreed) && !Flag(StoryFlag::FinalPhase)) {
    G.Talking = kFlagSet;
    ShowTownMessage(
        "Fenu#CHR#「だめだ！#CHR#入ったらまた捕まってしまう！#CHR#聖なる道具を集めて、グロイスと戦えるようになってからにしよう。」");
    G.TalkStep = 1;
    G.TalkId = 1;
    // Puts the hero one row below the door. TownPos is assigned directly, so no cell action runs
    // for the new cell.
    G.TownPos = static_cast<int16_t>(G.TownPos + G.TownMapWidth);
    return;
  }
  const long arrival = PalaceArrivalFor(G.TownPos);
  ReadTown(Town::PalaceGround);
  SetTown(*this, Town::PalaceGround);
  PlayMusic(G.MusicPalace, 1);
  // The patches follow ReadTown, since a fresh read would undo them, and are repeated on each
  // entry for the same reason.
  if (Flag(StoryFlag::FinalPhase))
    for (long cell : {971, 989, 816, 824, 456, 464, 287, 312}) PatchCell(G.TownMaps[Town::PalaceGround], cell, '1');
  G.TownPos = static_cast<int16_t>(arrival);
  DrawTownView();
}

void MatiFWindow::PalaceGroundCell() {
  const long back = PalaceExitTo(G.TownPos);
  if (back >= 0) {
    // The desert map is not read again, so the patch EnterTown may have made on its passage stays.
    SetTown(*this, Town::DesertTown);
    PlayMusic(G.MusicTown, 1);
    G.TownPos = static_cast<int16_t>(back);
    DrawTownView();
    return;
  }
  // TownPos is kept between the floors, so the hero arrives on the cell of the same number
  // upstairs, and likewise on the way down.
  if (CodeAt(G.TownPos) == 8) {
    // Up the stairs: the upper floor read afresh, its emptied chests opened.
    ReadTown(Town::PalaceUpper);
    SetTown(*this, Town::PalaceUpper);
    if (IsSet(G.TreasureTaken[Treasure::PalaceChestExp]))
      PatchCell(G.TownMaps[Town::PalaceUpper], TownCell::ChestExp, '1');
    if (IsSet(G.TreasureTaken[Treasure::PalaceChestSword]))
      PatchCell(G.TownMaps[Town::PalaceUpper], TownCell::ChestSword, '1');
    DrawTownView();
  }
}

// The upper floor acts on every key that gets this far: the chest under the
// hero, the stairs down, the two locked doors and the storeroom trap.
void MatiFWindow::PalaceUpperKey(bool moved) {
  // A chest that is still there asks again on the next key that gets here with the hero on it.
  if (CodeAt(G.TownPos) == 3) {
    G.TalkId = 3;
    G.TalkStep = 1;
    G.ChoicePending = kFlagSet;
    G.Talking = kFlagSet;
    ShowTownMessage("足元に宝箱がある。#CHR#とりますか？#CHR##CHR#1:とる#CHR#2:とらない");
  }
  if (moved && CodeAt(G.TownPos) == 5) {
    SetTown(*this, Town::PalaceGround);
    DrawTownView();
    return;
  }
  const bool keyAccepted = Flag(StoryFlag::KingQuestAccepted);
  const char* const useKey = "Fenuは、[宮殿の倉庫の鍵]を使った。";
  // The test for code 4 keeps a door that has already changed from asking for the key again.
  if (G.TownPos == TownCell::StoreDoorFrom && G.TownFacing == 1 && CodeAt(TownCell::StoreDoor) == 4 && keyAccepted) {
    G.TalkId = 1;
    G.TalkStep = 1;
    G.Talking = kFlagSet;
    ShowTownMessage(useKey);
  }
  if (G.TownPos == TownCell::TrapDoorFrom && G.TownFacing == 4 && CodeAt(TownCell::TrapDoor) == 4 && keyAccepted) {
    G.TalkId = 2;
    G.TalkStep = 1;
    G.Talking = kFlagSet;
    ShowTownMessage(useKey);
  }
  if (G.TownPos != TownCell::Trap || !Flag(StoryFlag::KingRewardGiven)) return;
  if (G.TownFacing == 4) {
    // Facing up on the trap cell locks the door behind the hero and places the crystal. Both
    // patches are made in memory and vanish when the upper floor is next read.
    PatchCell(CurrentMap(), TownCell::TrapDoor, '4');
    PatchCell(CurrentMap(), TownCell::Crystal, '6');
    G.TalkId = 3;
    G.TalkStep = 1;
    PlayMusic(G.MusicOther1, 1);
    G.Talking = kFlagSet;
    ShowTownMessage("Fenu:「あれっ？」");
  }
  // Once the door holds 4 again, turning down towards it brings this message instead of a way out.
  if (G.TownFacing == 1 && CodeAt(TownCell::TrapDoor) == 4) {
    G.TalkId = 3;
    G.TalkStep = 1;
    G.Talking = kFlagSet;
    ShowTownMessage("Fenu:「開かない！#CHR#・・・くそぅ、だまされた！」");
  }
}

void MatiFWindow::FarEastCell() {
  if (IsTownExit(Town::FarEastTown, G.TownPos)) {
    LeaveForWorldMap();
    return;
  }
  OpenTalkAt(G.TownPos);
}

MatiFWindow& MatiF() {
  static MatiFWindow window;
  return window;
}

void EnterTown() {
  MatiFWindow& w = MatiF();
  switch (G.WorldPos) {
    case kFirstTownCell:
      ReadTown(Town::FirstTown);
      SetTown(w, Town::FirstTown);
      G.TownPos = TownCell::FirstArrival;
      break;
    case kDesertTownCell:
      ReadTown(Town::DesertTown);
      SetTown(w, Town::DesertTown);
      if (IsSet(G.ViaPassage)) {
        G.TownPos = TownCell::Passage;
        G.ViaPassage = 0;
      } else {
        G.TownPos = TownCell::DesertArrival;
      }
      // Must come after ReadTown, which would bring back the file's own code for the passage.
      if (Flag(StoryFlag::WaterSpiritBeaten)) PatchCell(G.TownMaps[Town::DesertTown], TownCell::Passage, '0');
      break;
    case kFarEastTownCell:
      ReadTown(Town::FarEastTown);
      SetTown(w, Town::FarEastTown);
      G.TownPos = TownCell::FarEastArrival;
      if (Flag(StoryFlag::ElderSatisfied)) PatchCell(G.TownMaps[Town::FarEastTown], TownCell::FencedRoad, '0');
      break;
    default:
      // Returns before the music and the windows are touched, so another cell leaves the world map
      // as it was.
      return;
  }
  PlayMusic(G.MusicTown, 1);
  HideScene(Scene::WorldMap);
  // Shown last, because OnActivate draws the town from the map, size and position set above.
  ShowScene(Scene::Town);
  // Gives a whole number from 5 to 44, as Rnd stays below 1: a roll of 0.5 makes 40 * 0.5 + 5 =
  // 25.
  G.EncounterSteps = static_cast<int16_t>(plat::Int(40 * plat::Rnd() + 5));
}

}  // namespace game
