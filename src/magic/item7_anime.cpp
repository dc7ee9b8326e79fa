// Item7Anime — the blue sword's finish on the dying water spirit: a blue
// diamond shrinks to the middle of the field, then green boxes grow from it.
#include "battle/battle_f.h"
#include "battle/magic_calls.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/surface.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using plat::Surface;

int32_t Whole(double v) { return static_cast<int32_t>(plat::RoundHalfEven(v)); }

// The frame in Hikei copied onto the field, Hikei cleared, events pumped.
void ShowFrame(Surface& main, Surface& hikei) {
  main.BitBlt(0, 0, hikei.Width(), hikei.Height(), hikei, 0, 0, plat::Rop::SrcCopy);
  hikei.Cls();
  plat::Pump();
}

// A filled box of half sizes `steps` twentieths of the field round its centre.
void CentredBox(Surface& s, double w, double h, int steps, plat::Color c) {
  s.FilledBox(w / 2 - steps * w / 20, h / 2 - steps * h / 20, w / 2 + steps * w / 20, h / 2 + steps * h / 20, c);
}

}  // namespace

void Item7Anime() {
  BattleFWindow& bf = BattleF();
  Surface& main = bf.Main.surface;
  Surface& hikei = bf.Hikei.surface;
  const double w = main.Width(), h = main.Height();

  G.MagicPending = kTrue;
  G.MagicAnimating = kTrue;
  BattlePause();
  main.Refresh();
  bf.DrawKyara();
  hikei.fillStyle = plat::FillStyle::Solid;

  // Inside the diamond the field keeps only its blue.
  for (int i = 30; i >= 0; --i) {
    bf.DrawKyara();
    hikei.drawMode = plat::MixMode::Mask;
    hikei.fillColor = plat::Rgb(0, 0, 255);
    const plat::PolyPointXY diamond[4] = {{Whole(w / 2), Whole(h / 2 - i * h / 60)},
                                          {Whole(w / 2 - i * w / 60), Whole(h / 2)},
                                          {Whole(w / 2), Whole(h / 2 + i * h / 60)},
                                          {Whole(w / 2 + i * w / 60), Whole(h / 2)}};
    hikei.Polygon(diamond, 4);
    hikei.drawMode = plat::MixMode::Copy;
    ShowFrame(main, hikei);
  }
  plat::Pump();
  hikei.fillStyle = plat::FillStyle::Transparent;
  plat::Wait(1);
  plat::Pump();

  // A light green tint grows from the centre, a deeper one follows from
  // j = 10 and a bright green box from j = 20.
  for (int j = 0; j <= 31; ++j) {
    bf.DrawKyara();
    hikei.drawMode = plat::MixMode::Mask;
    CentredBox(hikei, w, h, j, plat::Rgb(200, 255, 200));
    if (j >= 10) CentredBox(hikei, w, h, j - 10, plat::Rgb(125, 255, 125));
    if (j >= 20) {
      hikei.drawMode = plat::MixMode::Merge;
      CentredBox(hikei, w, h, j - 20, plat::Rgb(55, 255, 55));
    }
    hikei.drawMode = plat::MixMode::Copy;
    ShowFrame(main, hikei);
    plat::Wait(0.01);
  }
  plat::Pump();
  bf.DrawKyara();
  plat::Wait(1);

  G.MagicPending = 0;
  G.MagicAnimating = 0;
  BattleResume();
}

}  // namespace game
