/*
 * Builds the Start window with two full-size pictures and two one-pixel labels; its load, key and
 * reset handlers do nothing.
 */
#include "frame/start.h"

namespace game {

StartWindow::StartWindow()
    : Form("Start", 473, 225, plat::FrameStyle::None, "プロローグ"),
      Main(*this, "Main", 0, 0, 473, 225),
      MainS(*this, "MainS", 0, 0, 473, 225),
      Label1(*this, "Label1", 0, 0, 1, 1),
      Label2(*this, "Label2", 0, 0, 1, 1) {}
void StartWindow::OnLoad() {}
void StartWindow::OnKeyPress(int) {}
void StartWindow::Reset() {}

StartWindow& Start() {
  static StartWindow window;
  return window;
}

}  // namespace game
