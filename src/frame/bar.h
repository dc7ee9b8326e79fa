// The bar: a small strip at the left edge with the quit and help buttons,
// on the screen from the end of the start-up until the program ends.
#pragma once

#include "platform/forms.h"

namespace game {

inline constexpr const char* kQuitQuestion = "終了してよろしいですか？";
inline constexpr const char* kHelpNotice = "ヘルプを表示します。";

// EndF — the bar window: the quit and help buttons.
class EndFWindow : public plat::Form {
 public:
  EndFWindow();
  // Command1 — the quit button "終了": asks, Yes shuts down.
  plat::Button Command1;
  // Command2 — the help button "ヘルプ": a notice, then the help.
  plat::Button Command2;
  void OnLoad() override; // left edge, top three bar-heights above the bottom, to the front
  void QuitClick();
  void HelpClick();
};

// EndF — the bar window (quit and help buttons); the one object, made on first use.
EndFWindow& EndF();

}  // namespace game
