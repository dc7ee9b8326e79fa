// Stand-in for the clock window until its own code is merged: a window that
// can be loaded and counts nothing.
#include "frame/time_f.h"

namespace game {

TimeFWindow::TimeFWindow()
    : Form("TimeF", 1, 1, plat::FrameStyle::None, "0"),
      Timer1(*this, "Timer1", 1000, false),
      Timer2(*this, "Timer2", 1000, false) {}

void TimeFWindow::OnLoad() {}

TimeFWindow& TimeF() {
  static TimeFWindow window;
  return window;
}

}  // namespace game
