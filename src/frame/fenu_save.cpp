#include "frame/fenu_save.h"

#include "frame/fenu_load.h"
#include "frame/save_files.h"
#include "platform/msgbox.h"

namespace game {
namespace {

// Sizes in pixels (15 twips each).
constexpr int kWidth = 313, kHeight = 145;
constexpr int kButtonLeft = 8, kButtonWidth = 297, kButtonHeight = 25;

}  // namespace

FenuSaveWindow::FenuSaveWindow()
    : Form("FenuSave", kWidth, kHeight, plat::FrameStyle::FixedDialog, "セーブ"),
      Sav1(*this, "Sav1", kButtonLeft, 8, kButtonWidth, kButtonHeight, EmptySlotCaption(1)),
      Sav2(*this, "Sav2", kButtonLeft, 40, kButtonWidth, kButtonHeight, EmptySlotCaption(2)),
      Sav3(*this, "Sav3", kButtonLeft, 72, kButtonWidth, kButtonHeight, EmptySlotCaption(3)),
      Command1(*this, "Command1", kButtonLeft, 112, kButtonWidth, kButtonHeight, "キャンセル") {
  backColor = plat::Rgb(255, 128, 255);
  Sav1.onClick = [this] { SaveClick(1); };
  Sav2.onClick = [this] { SaveClick(2); };
  Sav3.onClick = [this] { SaveClick(3); };
  Command1.onClick = [this] { Unload(); };
}

plat::Button* FenuSaveWindow::SlotButton(int slot) {
  switch (slot) {
    case 1: return &Sav1;
    case 2: return &Sav2;
    case 3: return &Sav3;
    default: return nullptr;
  }
}

void FenuSaveWindow::OnLoad() { CentreOnScreen(); }

// The load window opens over this one with the captions it has (the design
// captions when it is loaded here); each of its buttons tests its slot itself.
void FenuSaveWindow::OnClick() { FenuLoad().Show(); }

// The record, the summary and the marker are written as one: a save that
// fails leaves the previous save, its summary and the marker as they were, is
// told to the player, and the window stays open. The caption then shows what the
// slot's summary file holds.
void FenuSaveWindow::SaveClick(int slot) {
  plat::Button* button = SlotButton(slot);
  if (!button) return;
  const std::string question = "Save" + std::to_string(slot) + "にセーブしますか？";
  if (plat::MsgBox(question, plat::MsgButtons::YesNo) != plat::MsgAnswer::Yes) return;
  FillSaveRecord(slot);
  const bool saved = WriteSaveFiles(slot);
  if (!saved) {
    button->caption = SlotCaptionFromSummary(slot, ReadSummaryText(slot));
    plat::MsgBox(kSaveFailedText);
    return;
  }
  button->caption = SlotCaption(slot);
  plat::MsgBox("セーブしました。");
  Unload();
}

FenuSaveWindow& FenuSave() {
  static FenuSaveWindow window;
  return window;
}

void ShowSaveScreen() {
  FenuSaveWindow& w = FenuSave();
  w.EnsureLoaded();
  for (int slot = 1; slot <= kSaveSlotCount; ++slot)
    w.SlotButton(slot)->caption = SlotCaptionFromSummary(slot, ReadSummaryText(slot));
  w.Show();
}

}  // namespace game
