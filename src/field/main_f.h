// The world map window `MainF`: the hub of the game. Its first load asks
// whether to load a save or starts a new game; the arrow keys walk the world
// map, the idle panel shows the hero's values after 2 seconds at rest, and
// each step lays the minimap over the lower left of the view.
#pragma once

#include <cstdint>

#include "platform/forms.h"

namespace game {

// MainF — the main window: the world map.
class MainFWindow : public plat::Form {
 public:
  MainFWindow();

  // DrawMapView — the resting view of the world map (every activation and every
  // redraw).
  void DrawMapView();
  // ScrollMapView — one frame (1 or 2) of a step, after WorldPos has moved.
  void ScrollMapView(uint8_t frame);

  void OnLoad() override;
  void OnActivate() override;
  void OnKeyDown(int keyCode, int shift) override;
  void OnKeyPress(int ch) override;

  // Moving — the step flag: set while a two-frame step runs.
  int16_t Moving = 0;

  // Main — the visible view, 400 by 400.
  plat::PictureBox Main;
  // MainS — the hidden back surface, 480 by 480.
  plat::PictureBox MainS;
  // Hikei — the world TileStrip, tiles 0 to 8.
  plat::PictureBox Hikei;
  // World — the hidden minimap, one pixel per world cell.
  plat::PictureBox World;
  // WorldS — the hidden plate under the minimap.
  plat::PictureBox WorldS;
  // Timer1 — the idle status panel's timer, 1000 ms.
  plat::TimerControl Timer1;

 protected:
  void Reset() override;

 private:
  friend void StartNewGame();
  void IdlePanel();
  void DrawHero();
  void AskToLoad();
  void AskToSave();
  void NewGameSteps(bool resetLoading);

  bool keyPumping_ = false;  // the key-down handler's own pump is running
};

// MainF — the main window: the world map; the one object, made on first use.
MainFWindow& MainF();

// StartNewGame — a new game on the world map (also run by the prologue, through
// the hook Hook::StartNewGame, when the player declined loading a save).
void StartNewGame();

// ResumeAfterLoad — back to the world map after a load (the load window runs it
// through the hook Hook::ResumeAfterLoad): FenuLoad unloaded, the world map
// read afresh, its music, BattleF and TimeF loaded, MainF shown, LoadingGame
// cleared, no drops left, then the towns and opened entrances patched in.
void ResumeAfterLoad();

// The window's encounter step after every world step, MapEncounterStep, is
// declared with the battle starts in field/encounters.h and defined here.

}  // namespace game
