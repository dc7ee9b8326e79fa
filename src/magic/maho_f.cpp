/*
 * Lists the learned spells that the opening scene allows and turns a double-click into a cast or a
 * waiting spell. Each list row carries its spell id, which leads to the table row with cost, text
 * and kind. An immediate spell is cast and the window closed; an aimed or confirmed one is only
 * noted in G, and the window hides. The free functions at the end all work on one shared window.
 */
#include "magic/maho_f.h"

#include <string>

#include "battle/battle_f.h"
#include "state/hero_stats.h"
#include "battle/magic_calls.h"
#include "state/magic_table.h"
#include "state/game_state.h"

namespace game {
namespace {

// The whole field hatched in the colours of a confirmed spell.
struct Hatch {
  int id;
  plat::Color fill, line;
};
// Only confirmed spells need a row here; for an id without one, HatchField draws nothing.
constexpr Hatch kHatches[] = {
    {Spell::Thunder1, plat::Rgb(255, 200, 0), plat::Rgb(255, 128, 0)},
    {Spell::Thunder2, plat::Rgb(255, 200, 0), plat::Rgb(255, 128, 0)},
    {Spell::Thunder3, plat::Rgb(255, 200, 0), plat::Rgb(255, 128, 0)},
    {Spell::Sonic, plat::Rgb(0, 255, 255), plat::Rgb(0, 255, 255)},
    {Spell::Fire3, plat::Rgb(255, 0, 0), plat::Rgb(255, 0, 0)},
    {Spell::Ice3, plat::Rgb(0, 0, 255), plat::Rgb(0, 0, 255)},
    {Spell::Ultimate, plat::Rgb(255, 150, 150), plat::Rgb(255, 150, 150)},
};

void HatchField(int id) {
  for (const Hatch& h : kHatches) {
    if (h.id != id) continue;
    BattleFWindow& bf = BattleF();
    plat::Surface& s = bf.Hikei.surface;
    s.fillStyle = plat::FillStyle::DiagonalCross;
    s.fillColor = h.fill;
    s.Box(0, 0, bf.Main.width, bf.Main.height, h.line);
    // Fill colour and style are put back so that later shapes on this surface are not hatched too.
    s.fillColor = plat::Rgb(0, 0, 0);
    s.fillStyle = plat::FillStyle::Transparent;
    return;
  }
}

}  // namespace

MahoFWindow::MahoFWindow()
    : ToolWindow("MahoF", "魔法", plat::Rgb(128, 128, 255), "MList", "この魔法の消費MP", "SMp", 81) {
  MList.onClick = [this] { MListClick(); };
  MList.onDblClick = [this] { MListDblClick(); };
  ASt0.onClick = [this] { AStClick(0); };
  ASt1.onClick = [this] { AStClick(1); };
  CC.onClick = [this] { CloseWindow(); };
}

void MahoFWindow::Fill(Scene opener) {
  for (int id = 0; id < Spell::Count; ++id) {
    if (!IsSet(G.MagicLearned[id]) || !SpellListedIn(id, opener)) continue;
    // Skipped spells make row numbers differ from ids: with only 0 and 3 listed, rows 0 and 1
    // carry 0 and 3. NewIndex refers to the row just added, so the id must be stored before the
    // next AddItem.
    MList.AddItem(MagicTable[id].listText);
    MList.SetItemData(MList.NewIndex(), id);
  }
}

void MahoFWindow::MListClick() {
  const MagicRow* row = MagicRowOf(SelectedId());
  if (!row) return;
  SMp.caption = std::to_string(row->mp);
  Info.caption = MagicInfoText(SelectedId());
}

void MahoFWindow::MListDblClick() {
  const int id = SelectedId();
  const MagicRow* row = MagicRowOf(id);
  if (!row) return;
  // MP equal to the cost is enough: 8 MP pay for a spell of 8.
  if (row->mp > Stats().Value(Stat::Mp)) {
    SetInfoMessage("MPが足りない！！");
    CloseWindow();
    return;
  }
  switch (row->kind) {
    case MagicKind::Immediate:
      CastImmediateSpell(id);
      CloseWindow();
      break;
    case MagicKind::Aimed: MakePending(id, false); break;
    case MagicKind::Confirmed: MakePending(id, true); break;
  }
}

// The spell waits for the battle: the list and labels stay filled, the MP is
// not taken yet and the battle stays paused. A confirmed spell hatches the
// whole field at once; N then gives it up entirely, while N on an aimed one
// brings this window back.
void MahoFWindow::MakePending(int id, bool confirmed) {
  // Written for both kinds, so an aimed spell clears the flag left by an earlier confirmed one.
  G.MagicNeedsConfirm = confirmed ? kTrue : 0;
  G.MagicPending = kTrue;
  G.PendingMagicId = static_cast<uint8_t>(id);
  if (confirmed) {
    BattlePause();
    HatchField(id);
    SetInfoMessage("発動しても良いですか？\n良いならば、画面をクリックしてください。\nやめる・・・[N]キー");
  } else {
    SetInfoMessage("範囲をマウスで指定してください。やめる・・・[N]キー");
  }
  // Hiding instead of closing lets ShowMagicWindowAgain bring back the same list.
  Hide();
}

void MahoFWindow::AStClick(int index) { StockSelected(Stats().MSt[index]); }

MahoFWindow& MahoF() {
  // Built on the first call and kept until the program ends, so the handlers' captured pointer
  // stays valid.
  static MahoFWindow window;
  return window;
}

void OpenMagicWindow(Scene opener) { MahoF().OpenOver(opener); }

void ClearMagicWindow() { MahoF().ClearEntries(); }

void ShowMagicWindowAgain() { MahoF().Show(); }

}  // namespace game
