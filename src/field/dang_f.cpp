/*
 * Runs the dungeon window: arrow keys become steps over the current map, the cell a step ends on
 * is acted upon, and the view and the idle panel are drawn. A key goes from OnKeyDown to Walk,
 * which tests the target cell, moves G.DungeonPos through RunViewStep and hands over to AfterMove.
 * Position, map size, dungeon number and the message and effect flags live in G, shared with the
 * script and effect code. A step therefore starts only while no other step, message or effect is
 * going on.
 */
#include "field/dang_f.h"

#include "assets/pictures.h"
#include "field/dungeon_table.h"
#include "field/encounters.h"
#include "field/enter_dungeon.h"
#include "field/field_views.h"
#include "field/idle_panel.h"
#include "field/scene_view.h"
#include "field/treasure_chests.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {

namespace {

constexpr int kViewSize = kTile * kViewCells;

void HiddenStrip(plat::PictureBox& p, const char* picture) {
  p.visible = false;
  p.designAutoRedraw = true;
  p.designPicture = assets::PictureWhenLoaded(picture);
}

// Built anew for each drawing, since the tile strip follows G.DungeonNo, which the layer switch
// changes between two drawings.
ViewContext DungeonView(DangFWindow& w) {
  ViewContext v;
  DungeonViewFromState(v);
  v.strip = &w.Hikei(G.DungeonNo).surface.Target();
  v.kyara = &assets::Picture("Kyara");
  v.kyaraK = &assets::Picture("KyaraK");
  v.main = &w.Main.surface;
  v.mainS = &w.MainS.surface;
  return v;
}

std::string& CurrentMap() { return G.DungeonMaps[DungeonMapSlot()]; }

}  // namespace

DangFWindow::DangFWindow()
    : Form("DangF", kViewSize, kViewSize, plat::FrameStyle::FixedDialog, "ダンジョン"),
      Main(*this, "Main", 0, 0, kViewSize, kViewSize),
      // Cells that a step leaves undrawn below a map show as darkness.
      MainS(*this, "MainS", 0, 0, kTile * kBackCells, kTile * kBackCells, plat::Rgb(0, 0, 0)),
      Hikei0(*this, "Hikei(0)", 0, 0, 4 * kTile, kTile),
      Hikei1(*this, "Hikei(1)", 0, 0, 8 * kTile, kTile),
      Hikei2(*this, "Hikei(2)", 0, 0, 10 * kTile, kTile),
      Hikei5(*this, "Hikei(5)", 0, 0, 10 * kTile, kTile),
      Hikei6(*this, "Hikei(6)", 0, 0, 6 * kTile, kTile),
      Hikei7(*this, "Hikei(7)", 0, 0, 6 * kTile, kTile),
      Timer1(*this, "Timer1", 1000, false) {
  keyPreview = true;
  MainS.visible = false;
  MainS.designAutoRedraw = true;
  HiddenStrip(Hikei0, "DangF.Hikei0");
  HiddenStrip(Hikei1, "DangF.Hikei1");
  HiddenStrip(Hikei2, "DangF.Hikei2");
  HiddenStrip(Hikei5, "DangF.Hikei5");
  HiddenStrip(Hikei6, "DangF.Hikei6");
  HiddenStrip(Hikei7, "DangF.Hikei7");
  Timer1.onTimer = [this] { IdlePanel(); };
}

plat::PictureBox& DangFWindow::Hikei(int dungeonNo) {
  switch (dungeonNo) {
    case Dungeon::DesertSouthEast: return Hikei1;
    case Dungeon::Well: return Hikei2;
    case Dungeon::FaceWoods: return Hikei5;
    case Dungeon::MagmaLayer1: return Hikei6;
    case Dungeon::MagmaLayer2: return Hikei7;
    default: return Hikei0;
  }
}

void DangFWindow::Reset() {
  Moving = 0;
  message_.Reset();
  for (plat::PictureBox* p : {&MainS, &Hikei0, &Hikei1, &Hikei2, &Hikei5, &Hikei6, &Hikei7}) p->visible = false;
  Main.surface.font = plat::FontSpec{"ＭＳ Ｐゴシック", 12, true};
}

void DangFWindow::OnLoad() {
  CentreOnScreen();
  Timer1.SetEnabled(true);
}

void DangFWindow::OnActivate() { DrawDungeonView(); }

void DangFWindow::DrawDungeonView() {
  DrawRestingView(DungeonView(*this));
  // DrawKouka calls back into DrawDungeonView when an armed effect ends. It clears the effect
  // flags first, so that second pass draws the resting view and goes no deeper.
  DrawKouka();
}

void DangFWindow::ScrollDungeonView(uint8_t frame) { DrawStepFrame(DungeonView(*this), frame); }

void DangFWindow::ShowDungeonMessage(const std::string& text) {
  message_.Show(text, G.MessageTyping, Main.surface, [this] { DrawDungeonView(); });
}

void DangFWindow::BossDeta() { BattleStartSequence(BattleStarter::DungeonBoss, *this, Main.surface); }

void DangFWindow::OnKeyDown(int keyCode, int) {
  // The effects pump events between their frames, so a key can arrive while one plays; without
  // this test it would start a step in the middle.
  if (IsSet(Moving) || IsSet(G.DgMessageOpen) || IsSet(G.EffectOn)) return;
  Walk(keyCode);
}

// An arrow key turns the hero at once; the step follows only onto a
// walkable cell, and only a step goes on to the cell's action.
void DangFWindow::Walk(int keyCode) {
  int facing = 0;
  long delta = 0;
  // The map is stored row by row, so a step up or down is one map width: at position 120 on a map
  // 50 wide, Up leads to 70 and Down to 170.
  const long w = G.DungeonMapWidth;
  switch (keyCode) {
    case plat::key::Left: facing = 2; delta = -1; break;
    case plat::key::Up: facing = 4; delta = -w; break;
    case plat::key::Right: facing = 3; delta = 1; break;
    case plat::key::Down: facing = 1; delta = w; break;
    default: return;
  }
  // Set even when the way turns out to be blocked, so turning on the spot also puts off the idle
  // panel.
  G.LastMoveTime = plat::Timer();
  G.DungeonFacing = static_cast<uint8_t>(facing);
  DrawHeroSprite(Main.surface, facing, assets::Picture("Kyara"), assets::Picture("KyaraK"));
  const long target = G.DungeonPos + delta;
  if (!DungeonWalkable(G.DungeonNo, CellCode(CurrentMap(), target, G.DungeonMapWidth, G.DungeonMapHeight))) return;
  RunViewStep(
      Moving, [&] { G.DungeonPos = static_cast<int16_t>(target); },
      [&](int frame) { ScrollDungeonView(static_cast<uint8_t>(frame)); });
  AfterMove();
}

// The cell a move ended on: exits, stairs, the layer switch and the trap
// floors act and end the move; otherwise a chest asks, or the countdown
// counts.
void DangFWindow::AfterMove() {
  const long pos = G.DungeonPos;
  const int code = CellCode(CurrentMap(), pos, G.DungeonMapWidth, G.DungeonMapHeight);
  auto stairs = [this](int floor, bool fromAbove) {
    // Going down from floor 1 gives floor 2 with WellFromAbove set; going up from floor 3 gives
    // floor 2 with it clear. All three values must be in place before EnterDungeon runs.
    G.ViaPassage = kFlagSet;
    G.WellFloor = static_cast<uint8_t>(floor);
    G.WellFromAbove = fromAbove ? kFlagSet : 0;
    EnterDungeon();
    DrawDungeonView();
  };
  switch (CellActionFor(G.DungeonNo, G.WellFloor, pos, code, IsSet(G.StoryFlags[StoryFlag::WaterSpiritBeaten]))) {
    case CellAction::ToWorld: LeaveDungeonToWorld(); return;
    case CellAction::ToFaceWoodsExit:
      G.WorldPos = static_cast<int16_t>(kFaceWoodsExitCell);
      LeaveDungeonToWorld();
      return;
    case CellAction::ToFirstTown: LeaveDungeonToFirstTown(); return;
    case CellAction::Passage: LeaveDungeonThroughPassage(); return;
    case CellAction::StairsDown: stairs(G.WellFloor + 1, true); return;
    case CellAction::StairsUp: stairs(G.WellFloor - 1, false); return;
    case CellAction::TrapFloor2: Sikake_01(); return;
    case CellAction::TrapFloor3: Sikake_02(); return;
    case CellAction::LayerSwitch:
      // The first drawing plays the fade to white to its end, and DrawKouka then clears the flags,
      // so they are armed again for the fade back. The layer changes between the two drawings, so
      // the fade back shows the new one.
      G.EffectOn = kFlagSet;
      G.EffectKind = 2;
      G.EffectPending = kFlagSet;
      DrawDungeonView();
      G.DungeonNo = G.DungeonNo == Dungeon::MagmaLayer1 ? Dungeon::MagmaLayer2 : Dungeon::MagmaLayer1;
      G.EffectOn = kFlagSet;
      G.EffectKind = 3;
      G.EffectPending = kFlagSet;
      DrawDungeonView();
      return;
    case CellAction::None: break;
  }
  if (code == ChestTile(G.DungeonNo))
    OpenChestPrompt();
  else
    BattleStartSequence(BattleStarter::Dungeon, *this, Main.surface);
}

// The idle status panel: after 2 seconds without an arrow key and while no
// message is open, the hero's values and the keys over the lower right of
// the view, drawn again every second.
void DangFWindow::IdlePanel() {
  if (IsSet(G.DgMessageOpen)) return;
  // The timer ticks once a second, so the panel comes up roughly 2 to 3 seconds after the last
  // arrow key.
  if (plat::SecondsSince(G.LastMoveTime) < 2) return;
  DrawIdleStatusPanel(Main.surface, plat::Rgb(0, 100, 100), "A=Item S=Magic", true);
  Main.surface.drawMode = plat::MixMode::Copy;
}

DangFWindow& DangF() {
  static DangFWindow window;
  return window;
}

}  // namespace game
