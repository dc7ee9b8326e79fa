// The dungeon window `DangF`: the scene of the forest, the desert
// south-east, the well's three floors, the face woods and the magma's two
// layers. Its arrow keys walk (exits, stairs, the layer switch, trap floors,
// chests, encounters), its other keys examine and run the scripts, and its
// screen effects play when the view is drawn while one is armed.
#pragma once

#include <cstdint>
#include <string>

#include "field/message_window.h"
#include "platform/forms.h"

namespace game {

// DangF — the dungeon window: the five dungeons and their eight maps.
class DangFWindow : public plat::Form {
 public:
  DangFWindow();

  // DrawDungeonView — the resting view of the current map (and the armed
  // screen effect after it).
  void DrawDungeonView();
  // ScrollDungeonView — one frame (1 or 2) of a step, after DungeonPos moved.
  void ScrollDungeonView(uint8_t frame);
  // DrawKouka — plays the armed screen effect: 1 the lizard's glow, 2 the
  // fade to white and 3 the fade back of the magma's layer switch.
  void DrawKouka();
  // ShowDungeonMessage — types a text into the message box over the view.
  void ShowDungeonMessage(const std::string& text);
  // BossDeta — starts the boss battle of the current dungeon.
  void BossDeta();

  // Sikake_01 — floor 2's trap floors in their order; Sikake_02 — floor 3's
  // warp floors.
  void Sikake_01();
  void Sikake_02();

  // The script openers.
  void DgEvent_01();   // well floor 1: the switch
  void DgEvent_02();   // well floor 2: the tablet
  void DgEvent_03();   // well floor 3: the tablet
  void DgEvent_04();   // desert south-east: Crysta
  void DgEvent_05();   // face woods: the explorer's diary
  void BossEvent_01(); // the forest's will-o'-wisp
  void BossEvent_02(); // the water spirit
  void BossEvent_03(); // the well's guardian
  void BossEvent_04(); // the lizard of the face woods
  void BossEvent_05(); // the cursed diamond of the magma

  void OnLoad() override;
  void OnActivate() override;
  void OnKeyDown(int keyCode, int shift) override;
  void OnKeyPress(int ch) override;

  // Moving — a two-frame step is running.
  int16_t Moving = 0;

  plat::PictureBox Main;     // the visible view, 400 by 400
  plat::PictureBox MainS;    // hidden back surface, 480 by 480
  // Hikei — the tile strips by DungeonNo (the well's floors share 2, the
  // magma's layers hold the same picture).
  plat::PictureBox Hikei0, Hikei1, Hikei2, Hikei5, Hikei6, Hikei7;
  plat::TimerControl Timer1;  // 1000 ms: the idle status panel

  // The tile strip of a dungeon number (the forest's for an unknown one).
  plat::PictureBox& Hikei(int dungeonNo);

 protected:
  void Reset() override;

 private:
  void IdlePanel();
  void Walk(int keyCode);
  void AfterMove();
  MessageWindow message_;
};

// DangF — the one dungeon window, created on first use and never deleted.
DangFWindow& DangF();

}  // namespace game
