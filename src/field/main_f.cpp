#include "field/main_f.h"

#include "assets/pictures.h"
#include "battle/battle_f.h"
#include "battle/stats_wiring.h"
#include "field/encounters.h"
#include "field/enter_dungeon.h"
#include "field/field_views.h"
#include "field/idle_panel.h"
#include "field/mati_f.h"
#include "field/scene_view.h"
#include "field/world_map.h"
#include "frame/fenu_load.h"
#include "frame/fenu_save.h"
#include "frame/music_player.h"
#include "frame/play_clock.h"
#include "frame/prologue.h"
#include "frame/save_files.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "state/scenes.h"

namespace game {

namespace {

constexpr int kViewSize = kTile * kViewCells;

ViewContext WorldView(MainFWindow& w) {
  ViewContext v;
  WorldViewFromState(v);
  v.strip = &w.Hikei.surface.Target();
  v.kyara = &assets::Picture("Kyara");
  v.kyaraK = &assets::Picture("KyaraK");
  v.main = &w.Main.surface;
  v.mainS = &w.MainS.surface;
  return v;
}

// The hidden pictures of the window, with their backing images.
void HiddenPicture(plat::PictureBox& p, const char* picture) {
  p.visible = false;
  p.designAutoRedraw = true;
  if (picture) p.designPicture = assets::PictureWhenLoaded(picture);
}

}  // namespace

MainFWindow::MainFWindow()
    : Form("MainF", kViewSize, kViewSize, plat::FrameStyle::FixedDialog, "マップ画面"),
      Main(*this, "Main", 0, 0, kViewSize, kViewSize),
      MainS(*this, "MainS", 0, 0, kTile * kBackCells, kTile * kBackCells),
      Hikei(*this, "Hikei", 0, 0, 9 * kTile, kTile),
      World(*this, "World", 0, 0, kWorldWidth, kWorldHeight),
      WorldS(*this, "WorldS", 0, 0, kWorldWidth, kWorldHeight),
      Timer1(*this, "Timer1", 1000, false) {
  backColor = plat::Rgb(192, 192, 192);
  keyPreview = true;
  HiddenPicture(MainS, nullptr);
  HiddenPicture(Hikei, "MainF.Hikei");
  HiddenPicture(World, "World");
  HiddenPicture(WorldS, nullptr);
  Timer1.onTimer = [this] { IdlePanel(); };
}

void MainFWindow::Reset() {
  Moving = 0;
  keyPumping_ = false;
  for (plat::PictureBox* p : {&MainS, &Hikei, &World, &WorldS}) p->visible = false;
  Main.surface.font = plat::FontSpec{"ＭＳ Ｐゴシック", 12, true};
}

void MainFWindow::DrawHero() {
  DrawHeroSprite(Main.surface, G.WorldFacing, assets::Picture("Kyara"), assets::Picture("KyaraK"));
}

void MainFWindow::DrawMapView() { DrawRestingView(WorldView(*this)); }

void MainFWindow::ScrollMapView(uint8_t frame) {
  DrawStepFrame(WorldView(*this), frame);
  DrawMinimapOverlay(Main.surface, World.surface, WorldS.surface, G.WorldPos, kWorldWidth);
}

// The first load: the random generator is seeded here and only here; a
// failing step goes on with the next one.
void MainFWindow::OnLoad() {
  WireHeroStatsRules();
  CentreOnScreen();
  plat::Randomize(plat::Timer());
  Timer1.SetEnabled(true);
  if (MarkerSaysSaveExists()) {
    AskToLoad();
    return;
  }
  NewGameSteps(false);
}

void MainFWindow::OnActivate() {
  DrawMapView();
  G.WorldViewA = 5;
  G.WorldViewB = 5;
  G.InDungeon = 0;
}

void MainFWindow::OnKeyDown(int keyCode, int) {
  if (G.BattleStarting || Moving) return;
  int facing = 0;
  long delta = 0;
  switch (keyCode) {
    case plat::key::Left: facing = 2; delta = -1; break;
    case plat::key::Up: facing = 4; delta = -kWorldWidth; break;
    case plat::key::Right: facing = 3; delta = 1; break;
    case plat::key::Down: facing = 1; delta = kWorldWidth; break;
    default: break;
  }
  bool moved = false;
  if (facing != 0) {
    G.LastMoveTime = plat::Timer();
    G.WorldFacing = static_cast<uint8_t>(facing);
    DrawHero();
    if (keyCode == plat::key::Left && G.WorldPos == kWorldLeftTurnOnlyCell) return;
    const long target = G.WorldPos + delta;
    if (WorldWalkable(CellCode(G.WorldMap, target, kWorldWidth, kWorldHeight))) {
      RunViewStep(
          Moving,
          [&] {
            G.WorldPos = static_cast<int16_t>(target);  // a cell of the map: 0 to 29999
            World.surface.Cls();
          },
          [&](int frame) { ScrollMapView(static_cast<uint8_t>(frame)); });
      moved = true;
    }
  }
  // Every key pumps once. A key that this pump hands to the handler again
  // (an arrow held down, whose next key comes as the step ends) steps but
  // does not pump a second time inside it: its own pump is left to the one
  // it runs in, so a long walk never nests handler in handler without end.
  if (!keyPumping_) {
    keyPumping_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{keyPumping_};
    plat::Pump();
  }
  if (G.WorldPos == kWorldUltimateSpellCell) {
    G.MagicLearned[Spell::Ultimate] = kFlagSet;
    PlayMusic(G.MusicLearned, 0);
    plat::Wait(2);
    PlayMusic(G.MusicMap, 1);
  }
  const int under = CellCode(G.WorldMap, G.WorldPos, kWorldWidth, kWorldHeight);
  if (under == 6 || under == 8) EnterTown();
  EnterDungeon();
  if (moved) MapEncounterStep();
}

// Enter flies once the holy statue is found (the music goes on); D saves;
// A and S open the item and magic windows over the map, which stays
// disabled until they close.
void MainFWindow::OnKeyPress(int ch) {
  if (ch == plat::key::Enter && IsSet(G.StoryFlags[StoryFlag::HolyStatueFound])) {
    Hide();
    ShowScene(Scene::Flight);
  } else if (ch == 'D' || ch == 'd') {
    AskToSave();
  } else if (ch == 'A' || ch == 'a') {
    if (!G.BattleStarting && !Moving) OpenTool(Tool::Items, Scene::WorldMap);
  } else if (ch == 'S' || ch == 's') {
    if (!G.BattleStarting && !Moving) OpenTool(Tool::Magic, Scene::WorldMap);
  }
}

// The idle status panel: after 2 seconds without an arrow key, the hero's
// values and the keys over the lower right of the view, redrawn every second.
void MainFWindow::IdlePanel() {
  if (!Visible()) return;
  if (plat::SecondsSince(G.LastMoveTime) < 2) return;
  DrawIdleStatusPanel(Main.surface, plat::Rgb(255, 100, 100), "A=Item S=Magic D=Save", false);
}

// StartNewGame from its first step; the window's first load leaves
// LoadingGame alone.
void MainFWindow::NewGameSteps(bool resetLoading) {
  ReadWorldMap();
  Show();
  PlayMusic(G.MusicMap, 1);
  G.WorldPos = NewGame::WorldPos;
  G.WorldFacing = NewGame::WorldFacing;
  G.EncounterSteps = static_cast<int16_t>(plat::Int(40 * plat::Rnd() + NewGame::EncounterStepsMin));
  G.MaxShots = NewGame::MaxShots;
  G.EnemyLevel = NewGame::EnemyLevel;
  if (resetLoading) G.LoadingGame = 0;
  for (uint8_t& n : G.ItemCount) n = 0;
  for (int16_t& f : G.MagicLearned) f = 0;
  for (uint8_t& d : G.DropItem) d = NoDrop;
  G.ItemCount[NewGame::CandyItemId] = NewGame::CandyCount;
  ApplyWorldPatches(false);
  // The battle window holds the hero's statistics; loaded, never shown here.
  BattleF().Load();
}

// The save question of the first load: Yes opens the load window, No leaves
// the new game to the prologue.
void MainFWindow::AskToLoad() {
  if (plat::MsgBox("セーブデータがあります。ロードしますか？", plat::MsgButtons::YesNo) == plat::MsgAnswer::Yes) {
    ShowLoadScreen();
    Hide();
    return;
  }
  Hide();
  G.NewGameAfterPrologue = kTrue;
  Start().Load();
}

void MainFWindow::AskToSave() {
  if (plat::MsgBox("セーブしますか？", plat::MsgButtons::YesNo) == plat::MsgAnswer::Yes) ShowSaveScreen();
}

// The world window's encounter step: the countdown, and the battle when it
// runs out.
void MapEncounterStep() { BattleStartSequence(BattleStarter::World, MainF(), MainF().Main.surface); }

MainFWindow& MainF() {
  static MainFWindow window;
  return window;
}

void StartNewGame() {
  WireHeroStatsRules();
  MainF().NewGameSteps(true);
}

// The patches come after the world map has been shown, as in a new game: the
// view drawn on showing is the map before them.
void ResumeAfterLoad() {
  FenuLoad().Unload();
  ReadWorldMap();
  // A position the hero cannot stand on (a record of zeros puts him in the
  // sea) loads at the start cell, like one outside the map.
  if (!WorldCellStandable(G.WorldPos, true)) G.WorldPos = static_cast<int16_t>(kWorldStartCell);
  PlayMusic(G.MusicMap, 1);
  BattleF().EnsureLoaded();
  TimeF().EnsureLoaded();
  ShowScene(Scene::WorldMap);
  G.LoadingGame = 0;
  for (uint8_t& d : G.DropItem) d = NoDrop;
  ApplyWorldPatches(true);
}

}  // namespace game
