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

  // Sikake_01 — the device (sikake) of the well's floor 2: its trap floors in
  // their order.
  void Sikake_01();
  // Sikake_02 — the device of the well's floor 3: its warp floors.
  void Sikake_02();

  // The script openers.
  // DgEvent_01 — the dungeon event of the well's floor 1: the switch.
  void DgEvent_01();
  // DgEvent_02 — the well's floor 2: the tablet.
  void DgEvent_02();
  // DgEvent_03 — the well's floor 3: the tablet.
  void DgEvent_03();
  // DgEvent_04 — the desert south-east: Crysta.
  void DgEvent_04();
  // DgEvent_05 — the face woods: the explorer's diary.
  void DgEvent_05();
  // BossEvent_01 — the boss event of the forest: its will-o'-wisp.
  void BossEvent_01();
  // BossEvent_02 — the water spirit.
  void BossEvent_02();
  // BossEvent_03 — the well's guardian.
  void BossEvent_03();
  // BossEvent_04 — the lizard of the face woods.
  void BossEvent_04();
  // BossEvent_05 — the cursed diamond of the magma.
  void BossEvent_05();

  void OnLoad() override;
  void OnActivate() override;
  void OnKeyDown(int keyCode, int shift) override;
  void OnKeyPress(int ch) override;

  // Moving — a two-frame step is running.
  int16_t Moving = 0;

  // Main — the visible view, 400 by 400.
  plat::PictureBox Main;
  // MainS — the hidden back surface, 480 by 480.
  plat::PictureBox MainS;
  // Hikei — the tile strips by DungeonNo (the well's floors share 2, the
  // magma's layers hold the same picture).
  plat::PictureBox Hikei0, Hikei1, Hikei2, Hikei5, Hikei6, Hikei7;
  // Timer1 — the idle status panel's timer, 1000 ms.
  plat::TimerControl Timer1;

  // Hikei(DungeonNo) — the tile strip of a dungeon number (the forest's for an
  // unknown one).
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
