#include "frame/fenu_load.h"

#include <algorithm>
#include <iterator>

#include "frame/save_files.h"
#include "platform/msgbox.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/hooks.h"
#include "state/saved_fields.h"
#include "state/scenes.h"

namespace game {
namespace {

// Sizes in pixels (15 twips each).
constexpr int kWidth = 313, kHeight = 104;
constexpr int kButtonLeft = 8, kButtonWidth = 297, kButtonHeight = 25;

}  // namespace

FenuLoadWindow::FenuLoadWindow()
    : Form("FenuLoad", kWidth, kHeight, plat::FrameStyle::FixedDialog, "ロード"),
      Lod1(*this, "Lod1", kButtonLeft, 8, kButtonWidth, kButtonHeight, EmptySlotCaption(1)),
      Lod2(*this, "Lod2", kButtonLeft, 40, kButtonWidth, kButtonHeight, EmptySlotCaption(2)),
      Lod3(*this, "Lod3", kButtonLeft, 72, kButtonWidth, kButtonHeight, EmptySlotCaption(3)) {
  backColor = plat::Rgb(255, 128, 255);
  Lod1.onClick = [this] { LoadClick(1); };
  Lod2.onClick = [this] { LoadClick(2); };
  Lod3.onClick = [this] { LoadClick(3); };
}

plat::Button* FenuLoadWindow::SlotButton(int slot) {
  switch (slot) {
    case 1: return &Lod1;
    case 2: return &Lod2;
    case 3: return &Lod3;
    default: return nullptr;
  }
}

void FenuLoadWindow::OnLoad() { CentreOnScreen(); }

// The battle window holds the statistics a load writes.
void FenuLoadWindow::OnActivate() { SceneWindow(Scene::Battle).EnsureLoaded(); }

// A record file that cannot be read whole is refused like an empty slot:
// nothing of it is applied and the window stays open.
void FenuLoadWindow::LoadClick(int slot) {
  if (!SlotButton(slot)) return;
  if (!SlotUsed(ReadSummaryText(slot))) {
    plat::MsgBox(kNoDataText);
    return;
  }
  const std::string question = "SAVE" + std::to_string(slot) + "をロードしますか？";
  if (plat::MsgBox(question, plat::MsgButtons::YesNo) != plat::MsgAnswer::Yes) return;
  G.LoadingGame = kTrue;
  if (!ReadSaveRecordFile(slot)) {
    G.LoadingGame = 0;
    plat::MsgBox(kNoDataText);
    return;
  }
  ApplySaveRecord(slot);
  RunHook(Hook::ResumeAfterLoad);
}

FenuLoadWindow& FenuLoad() {
  static FenuLoadWindow window;
  return window;
}

void ShowLoadScreen() {
  FenuLoadWindow& w = FenuLoad();
  w.EnsureLoaded();
  for (int slot = 1; slot <= kSaveSlotCount; ++slot)
    w.SlotButton(slot)->caption = SlotCaptionFromSummary(slot, ReadSummaryText(slot));
  w.Show();
}

void ApplySaveRecord(int slot) {
  if (slot < 1 || slot > kSaveSlotCount) return;
  const SaveRecord& r = G.SaveSlots[slot];
  VisitSavedMembers(G, r, [](auto& member, const auto& field) { CopySaved(member, field); });
  // Sc runs no level-up while LoadingGame is set.
  HeroStats& s = Stats();
  for (const SavedStat& st : kSavedStats) s.SetValue(st.stat, r.*st.field);
}

}  // namespace game
