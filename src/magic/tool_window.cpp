/*
 * Builds the common window of the item and magic tools and runs its opening and closing. OpenOver
 * holds the scene beneath, a field by disabling it and the battle by pausing it, and lets the
 * derived window fill the list. ResumeAndHide undoes both, while CloseWindow empties the entries
 * first. A window hidden through ResumeAndHide alone therefore keeps its list.
 */
#include "magic/tool_window.h"

#include <string>

#include "battle/battle_f.h"
#include "platform/msgbox.h"

namespace game {
namespace {

const plat::FontSpec kListFont{"ＤＦPOP1体", 12};
const plat::FontSpec kLabelFont{"ＤＦＰPOP1体", 12};
const plat::FontSpec kAmountFont{"ＤＦまるもじ体", 12, true};

}  // namespace

ToolWindow::ToolWindow(const std::string& name, const std::string& caption, plat::Color back,
                       const std::string& listName, const std::string& label2, const std::string& amountName,
                       int amountWidth)
    : Form(name, 512, 160, plat::FrameStyle::FixedDialog, caption),
      List(*this, listName, 8, 8, 257, 146),
      ASt0(*this, "ASt(0)", 272, 8, 65, 41, "ストック1       に追加"),
      ASt1(*this, "ASt(1)", 344, 8, 65, 41, "ストック 2      に追加"),
      CC(*this, "CC", 416, 8, 89, 41, "キャンセル"),
      Label2(*this, "Label2", 272, 56, 145, 17, label2),
      Amount(*this, amountName, 424, 56, amountWidth, 17, "0"),
      Info(*this, "Info", 272, 80, 233, 73) {
  backColor = back;
  List.font = kListFont;
  Label2.font = kLabelFont;
  Amount.font = kAmountFont;
  Info.font = kLabelFont;
  Info.border = true;
}

int ToolWindow::SelectedId() const {
  // The list gives a negative index when nothing is selected, so the item data is not read then.
  const int i = List.ListIndex();
  return i < 0 ? -1 : List.ItemData(i);
}

void ToolWindow::OpenOver(Scene opener) {
  EnsureLoaded();
  if (IsFieldScene(opener) && SceneRegistered(opener)) EnableScene(opener, false);
  // Entries are added to whatever the list holds, so it must be empty by now or they would appear
  // twice.
  Fill(opener);
  if (opener == Scene::Battle) BattlePause();
  Show();
}

void ToolWindow::OnLoad() { CentreOnScreen(); }

void ToolWindow::ClearEntries() {
  List.Clear();
  Amount.caption.clear();
  Info.caption.clear();
}

void ToolWindow::ResumeAndHide() {
  BattleResume();
  Hide();
  for (Scene field : {Scene::WorldMap, Scene::Dungeon}) {
    // The world map is tried first and the loop ends at the first visible field, so at most one is
    // enabled. With neither visible, as may be the case over a battle, nothing more happens.
    if (!SceneRegistered(field) || !SceneWindow(field).Visible()) continue;
    EnableScene(field, true);
    ShowScene(field);
    return;
  }
}

void ToolWindow::CloseWindow() {
  ClearEntries();
  ResumeAndHide();
}

void ToolWindow::StockSelected(StockSlot& slot) {
  const int i = List.ListIndex();
  if (i < 0) {
    plat::MsgBox("リストを選んでください。", plat::MsgButtons::Ok, plat::MsgIcon::Stop, Caption());
    return;
  }
  // The slot holds the id as text: item data 12 is stored as "12".
  slot.Set(List.List(i), std::to_string(List.ItemData(i)));
}

}  // namespace game
