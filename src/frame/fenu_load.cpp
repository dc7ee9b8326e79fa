#include "frame/fenu_load.h"

#include <algorithm>
#include <iterator>

#include "battle/battle_f.h"
#include "battle/hero_stats.h"
#include "field/main_f.h"
#include "field/world_map.h"
#include "frame/music_player.h"
#include "frame/save_files.h"
#include "frame/time_f.h"
#include "platform/msgbox.h"
#include "state/game_state.h"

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
void FenuLoadWindow::OnActivate() { BattleF().EnsureLoaded(); }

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
  ResumeAfterLoad();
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
  G.PlaySeconds = r.PlaySeconds;
  G.WorldViewA = r.WorldViewA;
  G.WorldViewB = r.WorldViewB;
  G.WorldPos = r.WorldPos;
  G.WorldFacing = r.WorldFacing;
  G.EncounterSteps = r.EncounterSteps;
  G.EnemyLevel = static_cast<uint8_t>(r.EnemyLevel);
  G.BattleCount = r.BattleCount;
  G.MaxShots = static_cast<uint8_t>(r.MaxShots);
  // Each maximum before its value, so no clamp cuts a loaded value to the
  // maximum of the game that was running; Sc runs no level-up while
  // LoadingGame is set.
  HeroStats& s = Stats();
  s.SetValue(Stat::HpM, r.HpM);
  s.SetValue(Stat::Hp, r.Hp);
  s.SetValue(Stat::MpM, r.MpM);
  s.SetValue(Stat::Mp, r.Mp);
  s.SetValue(Stat::ScM, r.ScM);
  s.SetValue(Stat::Sc, r.Sc);
  s.SetValue(Stat::Lv, r.Lv);
  s.SetValue(Stat::Kou, r.Kou);
  s.SetValue(Stat::Bou, r.Bou);
  std::copy(std::begin(r.ItemCount), std::end(r.ItemCount), G.ItemCount);
  std::copy(std::begin(r.MagicLearned), std::end(r.MagicLearned), G.MagicLearned);
  std::copy(std::begin(r.TreasureTaken), std::end(r.TreasureTaken), G.TreasureTaken);
  std::copy(std::begin(r.StoryFlags), std::end(r.StoryFlags), G.StoryFlags);
}

// The patches come after the world map has been shown, as in a new game: the
// view drawn on showing is the map before them.
void ResumeAfterLoad() {
  FenuLoad().Unload();
  ReadWorldMap();
  // A position the hero cannot stand on (a record of zeros puts him in the
  // sea) loads at the start cell, like one outside the map.
  if (!WorldCellStandable(G.WorldPos, true)) G.WorldPos = static_cast<int16_t>(kWorldStartCell);
  PlayMusic(G.MusicMap, 1);
  BattleF().EnsureLoaded();
  TimeF().EnsureLoaded();
  MainF().Show();
  G.LoadingGame = 0;
  for (uint8_t& d : G.DropItem) d = NoDrop;
  ApplyWorldPatches(true);
}

}  // namespace game
