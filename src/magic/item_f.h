// The item window `ItemF`: the owned items the scene beneath lists, the
// selected item's count and description, a double-click that uses it and
// two buttons that put a usable one into the battle's item stock slots.
//
// Opened by the A key of the world map, a dungeon or the battle through
// OpenTool(Tool::Items, opener). Every use but the magic feather's closes
// the window; the feather leaves the dungeon for the world map.
#pragma once

#include "magic/tool_window.h"

namespace game {

// ItemF — the item window: the owned items, their use and the item stock slots.
class ItemFWindow : public ToolWindow {
 public:
  ItemFWindow();

  // The Click of IList: the stock buttons enabled, the count into Last, the
  // description into Info, and the buttons disabled again for an item that
  // cannot be stocked (they keep that state until the next click).
  void IListClick();
  // The DblClick of IList: uses the selected item.
  void IListDblClick();
  // The Click of ASt(index): the selected item into ISt(index).
  void AStClick(int index);

  // IList — the list of owned items.
  plat::ListBox& IList = List;
  // Last — "what is left": the count of the selected item.
  plat::Label& Last = Amount;

 protected:
  void Fill(Scene opener) override;
};

// ItemF — the one item window, created on first use and never deleted.
ItemFWindow& ItemF();

// The open function registered for Tool::Items.
void OpenItemWindow(Scene opener);

}  // namespace game
