// The magic window `MahoF`: the learned spells the scene beneath lists, the
// selected spell's MP cost and description, a double-click that casts it
// and two buttons that put it into the battle's magic stock slots.
//
// Opened by the S key of the world map, a dungeon or the battle through
// OpenTool(Tool::Magic, opener). An immediate spell is cast at once and the
// window closes; an aimed or confirmed spell becomes pending and the window
// hides with its list kept, for the battle to aim, confirm and animate.
#pragma once

#include "magic/tool_window.h"

namespace game {

// MahoF — the magic window: the learned spells, their casting and the magic stock slots.
class MahoFWindow : public ToolWindow {
 public:
  MahoFWindow();

  // The Click of MList: the cost into SMp, the school line and the
  // description into Info.
  void MListClick();
  // The DblClick of MList: casts the selected spell.
  void MListDblClick();
  // The Click of ASt(index): the selected spell into MSt(index).
  void AStClick(int index);

  // MList — the list of learned spells.
  plat::ListBox& MList = List;
  // SMp — the spell's MP: the cost of the selected spell.
  plat::Label& SMp = Amount;

 protected:
  void Fill(Scene opener) override;

 private:
  void MakePending(int id, bool confirmed);
};

// MahoF — the one magic window, created on first use and never deleted.
MahoFWindow& MahoF();

// The open function registered for Tool::Magic.
void OpenMagicWindow(Scene opener);

}  // namespace game
