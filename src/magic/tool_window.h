// The layout the item and magic windows share: a list on the left, two
// stock buttons and a cancel button on the right, a caption and a number
// under them and the information label below. Each window names its list
// and its number label itself (MList and SMp, IList and Last).
#pragma once

#include <string>

#include "state/hero_stats.h"
#include "platform/forms.h"
#include "state/scenes.h"

namespace game {

class ToolWindow : public plat::Form {
 public:
  // The id in the item data of the selected entry, or -1 with none selected.
  int SelectedId() const;
  // The entries for `opener` added (without clearing first: every way out
  // clears the list), the opener disabled or the battle paused, the window
  // shown without being modal.
  void OpenOver(Scene opener);

  void OnLoad() override;  // centred on the screen
  // The list and both labels emptied.
  void ClearEntries();
  // The close sequence without a use: list and labels cleared, battle
  // resumed, window hidden, the field scene beneath enabled and shown.
  void CloseWindow();

  plat::ListBox List;
  // ASt(0), ASt(1) — the two stock buttons: the selected entry into stock slot
  // 0 or 1.
  plat::Button ASt0, ASt1;
  // CC — the cancel button "キャンセル".
  plat::Button CC;
  // Label2 — the caption over the number (the cost or what is left).
  plat::Label Label2;
  plat::Label Amount;       // the cost or the count of the selected entry
  // Info — the information label: the description (a spell's after its school
  // line).
  plat::Label Info;

 protected:
  ToolWindow(const std::string& name, const std::string& caption, plat::Color back, const std::string& listName,
             const std::string& label2, const std::string& amountName, int amountWidth);
  // Adds the entries the opener lists.
  virtual void Fill(Scene opener) = 0;
  // The end of every close: the battle resumed (also over a field scene,
  // where nothing is alive to act), the window hidden, and the world map or
  // the dungeon beneath enabled and shown again.
  void ResumeAndHide();
  // A stock button: the selected entry's text and id into `slot`; with
  // nothing selected "リストを選んでください。" and the slot unchanged.
  void StockSelected(StockSlot& slot);
};

}  // namespace game
