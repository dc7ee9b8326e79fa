// The load window `FenuLoad`: three slot buttons, no cancel. A slot button
// tests its slot by the summary file, asks, reads the record file and puts
// the saved game back (ApplySaveRecord), then returns to the world map
// through the start-up hook Hook::ResumeAfterLoad (state/hooks.h), which the
// world map sets. The window stays open until a load has completed.
#pragma once

#include "platform/forms.h"

namespace game {

// FenuLoad — the load window: three slot buttons, no cancel.
class FenuLoadWindow : public plat::Form {
 public:
  FenuLoadWindow();

  // The slot buttons 1 to 3 (nullptr for any other number).
  plat::Button* SlotButton(int slot);

  void OnLoad() override;      // centred on the screen
  void OnActivate() override;  // makes sure BattleF is loaded

  // The click on a slot button: the slot test, the question and, on Yes,
  // the load.
  void LoadClick(int slot);

  // Lod1, Lod2, Lod3 — the slot buttons, "SAVE1:なし" ... at design.
  plat::Button Lod1, Lod2, Lod3;
};

// FenuLoad — Fenu's load window; the one object, made on first use.
FenuLoadWindow& FenuLoad();

// ShowLoadScreen — the captions of Lod1 to Lod3 from the three summary files,
// then FenuLoad shown (the world map's load question at the start of a run).
void ShowLoadScreen();

// ApplySaveRecord — SaveSlots[slot] into the game state and the hero's
// statistics: each maximum before its value, with LoadingGame expected at -1 so
// that the experience runs no level-up.
void ApplySaveRecord(int slot);

// Shown for an empty slot, and for a record file that cannot be read whole.
inline constexpr const char* kNoDataText = "データがありません。";

}  // namespace game
