// Stand-in for the battle window until its own code is merged: a hidden
// window that can be loaded and does nothing.
#include "battle/battle_f.h"

namespace game {

BattleFWindow::BattleFWindow()
    : Form("BattleF", 417, 449, plat::FrameStyle::FixedDialog, "Battle!!"),
      Picture1(*this, "Picture1", 0, 0, 417, 449),
      Main(*this, "Main", 0, 0, 417, 449),
      Hikei(*this, "Hikei", 0, 0, 417, 449),
      TekiBit(*this, "TekiBit", 0, 0, 1, 1),
      TekiBitK(*this, "TekiBitK", 0, 0, 1, 1),
      BossPic(*this, "BossPic", 0, 0, 1, 1),
      PTamaPic(*this, "PTamaPic", 0, 0, 1, 1),
      TTamaPic(*this, "TTamaPic", 0, 0, 1, 1),
      BashiPic(*this, "BashiPic", 0, 0, 1, 1),
      ItemPic(*this, "ItemPic", 0, 0, 1, 1),
      Syogai(*this, "Syogai", 0, 0, 1, 1),
      SyogaiK(*this, "SyogaiK", 0, 0, 1, 1),
      Timer1(*this, "Timer1", 20, false) {}

void BattleFWindow::OnLoad() {}
void BattleFWindow::OnUnload() {}
void BattleFWindow::OnActivate() {}
void BattleFWindow::OnPaint() {}
void BattleFWindow::OnKeyDown(int, int) {}
void BattleFWindow::OnKeyPress(int) {}
void BattleFWindow::Reset() {}

BattleFWindow& BattleF() {
  static BattleFWindow window;
  return window;
}

}  // namespace game
