// The save window `FenuSave`: three slot buttons and a cancel button over
// the world map. A slot button asks, writes the slot's record, summary and
// marker files, shows the slot's new caption and the result, and closes the
// window; a write that fails is told instead and the window stays open. A
// click on the background opens the load window over it.
#pragma once

#include <string>

#include "platform/forms.h"

namespace game {

// FenuSave — the save window: three slot buttons and a cancel button.
class FenuSaveWindow : public plat::Form {
 public:
  FenuSaveWindow();

  // The slot buttons 1 to 3 (nullptr for any other number).
  plat::Button* SlotButton(int slot);

  void OnLoad() override;   // centred on the screen
  void OnClick() override;  // the background: FenuLoad shown as it is

  // The click on a slot button: the question and, on Yes, the save.
  void SaveClick(int slot);

  // Sav1, Sav2, Sav3 — the slot buttons, "SAVE1:なし" ... at design.
  plat::Button Sav1, Sav2, Sav3;
  // Command1 — the cancel button "キャンセル": closes, writes nothing.
  plat::Button Command1;
};

// FenuSave — Fenu's save window; the one object, made on first use.
FenuSaveWindow& FenuSave();

// The world map's D key after its "セーブしますか？" was answered Yes: the
// captions of Sav1 to Sav3 from the three summary files, then FenuSave shown.
void ShowSaveScreen();

// The message shown instead of "セーブしました。" when a file could not be
// written (the previous save of the slot is still intact then).
inline constexpr const char* kSaveFailedText =
    "セーブできませんでした。ファイルに書き込めません。";

}  // namespace game
