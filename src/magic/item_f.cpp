/*
 * Fills the item list for the scene that opened the window and passes clicks on to the item rules.
 * Fill() stores an item id with each entry, and the handlers look up the selected id before they
 * show, use or stock anything.
 */
#include "magic/item_f.h"

#include <string>

#include "state/hero_stats.h"
#include "battle/magic_calls.h"
#include "state/item_table.h"
#include "state/game_state.h"

namespace game {

ItemFWindow::ItemFWindow()
    : ToolWindow("ItemF", "アイテム", plat::Rgb(255, 192, 128), "IList", "このアイテムの残り", "Last", 25) {
  IList.onClick = [this] { IListClick(); };
  IList.onDblClick = [this] { IListDblClick(); };
  ASt0.onClick = [this] { AStClick(0); };
  ASt1.onClick = [this] { AStClick(1); };
  CC.onClick = [this] { CloseWindow(); };
}

void ItemFWindow::Fill(Scene opener) {
  for (int id = 0; id < Item::Count; ++id) {
    if (G.ItemCount[id] == 0 || !ItemListedIn(id, opener)) continue;
    IList.AddItem(ItemTable[id].name);
    // Skipped items make positions and ids differ: if only ids 0 and 2 are listed, the second
    // entry carries 2.
    IList.SetItemData(IList.NewIndex(), id);
  }
}

void ItemFWindow::IListClick() {
  // Undoes the disabling left by an earlier item that cannot be stocked.
  ASt0.enabled = ASt1.enabled = true;
  const ItemRow* row = ItemRowOf(SelectedId());
  if (!row) return;
  Last.caption = std::to_string(G.ItemCount[SelectedId()]);
  Info.caption = row->description;
  if (!row->stockable) ASt0.enabled = ASt1.enabled = false;
}

void ItemFWindow::IListDblClick() {
  const int id = SelectedId();
  if (!ItemRowOf(id)) return;
  // UseItem() has already shown the world map here, so the window is only emptied and hidden.
  if (UseItem(id) == ItemUseEnd::LeftDungeon) {
    ClearEntries();
    Hide();
    return;
  }
  CloseWindow();
}

void ItemFWindow::AStClick(int index) { StockSelected(Stats().ISt[index]); }

ItemFWindow& ItemF() {
  static ItemFWindow window;
  return window;
}

void OpenItemWindow(Scene opener) { ItemF().OpenOver(opener); }

}  // namespace game
