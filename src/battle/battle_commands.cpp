// The battle window's letter keys (A, S, D, Q, W, E, R, N; Enter fires) and
// the field's mouse while a spell waits for its target: the aiming and
// confirming overlays drawn under one frame per mouse move, and the click
// that pays for the spell and runs its animation.
#include <string>

#include "battle/battle_end.h"
#include "battle/battle_f.h"
#include "battle/battle_keys.h"
#include "battle/battle_phases.h"
#include "state/hero_stats.h"
#include "battle/magic_calls.h"
#include "state/magic_table.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/surface.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"
#include "state/scenes.h"

namespace game {
namespace {

using plat::Rgb;

bool IsKey(int ch, char upper) { return ch == upper || ch == upper - 'A' + 'a'; }

// The hatch of a box on the back buffer: diagonal cross hatching in `fill`
// inside an outline in `line`; then the fill back to black and transparent.
void HatchBox(double x1, double y1, double x2, double y2, plat::Color fill, plat::Color line) {
  plat::Surface& h = BattleF().Hikei.surface;
  h.fillStyle = plat::FillStyle::DiagonalCross;
  h.fillColor = fill;
  h.Box(x1, y1, x2, y2, line);
  h.fillColor = 0;
  h.fillStyle = plat::FillStyle::Transparent;
}

struct ConfirmColours {
  plat::Color atOnce;      // drawn by E or R: fill and line alike
  plat::Color moveFill;    // drawn on every mouse move
  plat::Color moveLine;
};

ConfirmColours ConfirmColoursOf(int id) {
  switch (id) {
    case Spell::Thunder1:
    case Spell::Thunder2:
    case Spell::Thunder3: return {Rgb(255, 128, 0), Rgb(255, 200, 0), Rgb(255, 128, 0)};
    case Spell::Sonic: return {Rgb(0, 255, 255), Rgb(0, 255, 255), Rgb(0, 255, 255)};
    case Spell::Fire3: return {Rgb(255, 0, 0), Rgb(255, 0, 0), Rgb(255, 128, 0)};
    case Spell::Ice3: return {Rgb(0, 0, 255), Rgb(0, 0, 255), Rgb(255, 128, 0)};
    default: return {Rgb(255, 150, 150), Rgb(255, 100, 100), Rgb(255, 128, 0)};  // the ultimate
  }
}

bool KindIs(int id, MagicKind kind) {
  const MagicRow* row = MagicRowOf(id);
  return row != nullptr && row->kind == kind;
}
bool Aimed(int id) { return KindIs(id, MagicKind::Aimed); }
bool Confirmed(int id) { return KindIs(id, MagicKind::Confirmed); }

bool Waiting() { return IsSet(G.MagicPending) && !IsSet(G.MagicAnimating); }

// N while a spell waits: given up entirely, or back to the magic window it
// was chosen in (the battle stays paused there). No MP was taken.
void GiveUpSpell() {
  if (IsSet(G.MagicNeedsConfirm)) {
    SetInfoMessage("");
    ClearMagicWindow();
    BattleResume();
    G.MagicPending = 0;
  } else {
    ShowMagicWindowAgain();
    G.MagicPending = 0;
    SetInfoMessage("");
  }
}

// Q or W: the item in item stock slot k.
void UseItemSlot(int k) {
  const StockSlot& slot = Stats().ISt[k];
  if (slot.Empty()) return;
  UseItem(static_cast<int>(ReadNumber(slot.tag)));
}

// E or R: the spell in magic stock slot k, cast at once or made to wait for
// its target.
void CastSpellSlot(int k) {
  const StockSlot& slot = Stats().MSt[k];
  if (slot.Empty()) return;
  const int id = static_cast<int>(ReadNumber(slot.tag));
  if (id < 0 || id >= Spell::Count) return;
  if (MagicTable[id].mp > Stats().Value(Stat::Mp)) {
    SetInfoMessage("MPが足りない！！");
    return;
  }
  if (Aimed(id)) {
    G.MagicNeedsConfirm = kTrue;
    G.MagicPending = kTrue;
    G.PendingMagicId = static_cast<uint8_t>(id);
    BattlePause();
    SetInfoMessage("範囲をマウスで指定してください。やめる・・・[N]キー");
  } else if (Confirmed(id)) {
    G.MagicNeedsConfirm = kTrue;
    G.MagicPending = kTrue;
    G.PendingMagicId = static_cast<uint8_t>(id);
    BattlePause();
    const plat::Surface& h = BattleF().Hikei.surface;
    const plat::Color c = ConfirmColoursOf(id).atOnce;
    HatchBox(0, 0, h.Width(), h.Height(), c, c);
    SetInfoMessage("発動しても良いですか？\n良いならば、画面をクリックしてください。\nやめる・・・[N]キー");
  } else {
    CastImmediateSpell(id);
  }
}

// A or S: the item or magic window fills its list for the battle, pauses it
// and shows itself. (A program built without the windows ignores the keys.)
void OpenWindowOverBattle(Tool tool) {
  if (!ToolRegistered(tool)) return;
  BattlePause();
  OpenTool(tool, Scene::Battle);
}

}  // namespace

void BattleKeyPress(int ch) {
  if (IsSet(G.GameOver)) return;
  if (Waiting() && IsKey(ch, 'N')) {
    GiveUpSpell();
    return;
  }
  if (IsSet(G.InputLocked)) return;
  if (ch == plat::key::Enter) {
    FireShot();
  } else if (IsKey(ch, 'A')) {
    OpenWindowOverBattle(Tool::Items);
  } else if (IsKey(ch, 'S')) {
    OpenWindowOverBattle(Tool::Magic);
  } else if (IsKey(ch, 'D')) {
    BattleEndSequence(BattleEnd::Flee);
  } else if (IsKey(ch, 'Q') || IsKey(ch, 'W')) {
    UseItemSlot(IsKey(ch, 'Q') ? 0 : 1);
  } else if (IsKey(ch, 'E') || IsKey(ch, 'R')) {
    CastSpellSlot(IsKey(ch, 'E') ? 0 : 1);
  }
}

void BattleMainMouseMove(int x, int y) {
  if (!Waiting()) return;
  BattleFWindow& w = BattleF();
  const double W = w.Main.surface.Width(), H = w.Main.surface.Height();
  const int hx = G.HeroX, hy = G.HeroY;
  const plat::Color red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
  const int id = G.PendingMagicId;
  if (id == Spell::Fire1) {
    if (x > hx + 20 && y >= hy && y <= hy + 40) {
      G.HeroFacing = 3;
      HatchBox(hx + 20, hy, W, hy + 40, red, red);
    } else if (x < hx + 20 && y >= hy && y <= hy + 40) {
      G.HeroFacing = 2;
      HatchBox(hx + 20, hy, 0, hy + 40, red, red);
    } else if (y > hy + 20 && x >= hx && x <= hx + 40) {
      G.HeroFacing = 1;
      HatchBox(hx, hy + 20, hx + 40, H, red, red);
    } else if (y < hy + 20 && x >= hx && x <= hx + 40) {
      G.HeroFacing = 4;
      HatchBox(hx, hy + 20, hx + 40, 0, red, red);
    }
  } else if (id == Spell::Fire2) {
    if (y >= hy - 40 && y <= hy + 80) {
      G.HeroFacing = 3;
      HatchBox(0, hy - 40, W, hy + 80, red, red);
    } else if (x >= hx - 40 && x <= hx + 80) {
      G.HeroFacing = 1;
      HatchBox(hx - 40, 0, hx + 80, H, red, red);
    }
  } else if (id == Spell::Ice1 || id == Spell::Ice2) {
    const int a = id == Spell::Ice1 ? 80 : 160;
    HatchBox(x - a, y - a, x + a, y + a, blue, blue);
    G.MagicTargetX = static_cast<int16_t>(x);
    G.MagicTargetY = static_cast<int16_t>(y);
  } else if (Confirmed(id)) {
    const ConfirmColours c = ConfirmColoursOf(id);
    HatchBox(0, 0, W, H, c.moveFill, c.moveLine);
  }
  w.DrawKyara();
}

void BattleMainClick() {
  if (!Waiting()) return;
  const int id = G.PendingMagicId;
  if (!Aimed(id) && !Confirmed(id)) return;
  Stats().Add(Stat::Mp, -MagicTable[id].mp);
  SetInfoMessage(std::string("Fenuは、[") + MagicTable[id].messageName + "]を唱えた！！");
  RunSpellAnimation(id);
  ClearMagicWindow();
}

}  // namespace game
