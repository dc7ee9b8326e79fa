#include "frame/bar.h"

#include "frame/shutdown.h"
#include "platform/events.h"
#include "platform/msgbox.h"

namespace game {

EndFWindow::EndFWindow()
    : Form("EndF", 208, 24, plat::FrameStyle::None, ""),
      Command1(*this, "Command1", 0, 0, 105, 25, "終了"),
      Command2(*this, "Command2", 104, 0, 105, 25, "ヘルプ") {
  // A click on the bar leaves the game's window active, so keys (and F1)
  // keep going to it.
  returnsActivation = true;
  Command1.onClick = [this] { QuitClick(); };
  Command2.onClick = [this] { HelpClick(); };
}

void EndFWindow::OnLoad() {
  Move(0, plat::ScreenHeight() - 3 * OuterHeight());
  ZOrderTop();
}

void EndFWindow::QuitClick() {
  if (plat::MsgBox(kQuitQuestion, plat::MsgButtons::YesNo, plat::MsgIcon::Question) == plat::MsgAnswer::Yes)
    Shutdown();
}

void EndFWindow::HelpClick() {
  plat::MsgBox(kHelpNotice);
  // The same as F1 in the active window.
  plat::RequestHelp();
}

EndFWindow& EndF() {
  static EndFWindow w;
  return w;
}

}  // namespace game
