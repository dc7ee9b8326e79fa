// Thunder 1: the field darkens while the enemies stay lit, a yellow bolt
// grows down from the top, a flash, and the field fades to black; every live
// enemy takes 80 + V, a weak one 150 + V.
#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "magic/thunder_weakness.h"
#include "state/game_state.h"

namespace game {

using namespace spell;

void MahoAnime_03() {
  plat::Surface& m = Main();
  plat::Surface& h = Hikei();
  StartHidden();
  m.fillStyle = plat::FillStyle::Solid;
  h.fillStyle = plat::FillStyle::Solid;

  // The first box darkens the composed frame, the later ones the bare
  // background under the enemies, the panel and the strip.
  for (int v = 255; v >= 0; v -= 17) {
    Mode(h, plat::MixMode::Mask);
    FillAll(h, plat::Rgb(v, v, v));
    Wait(0.1);
    Pump();
    Compose();
    CopyFrame();
    ClearHikei();
  }
  Mode(h, plat::MixMode::Copy);
  FillAll(h, plat::Rgb(0, 0, 0));

  Mode(m, plat::MixMode::Copy);
  m.drawWidth = 3;
  for (int i = 0; i <= 7; ++i) {
    m.Line(W() / 2, 0, W() / 2, i * W() / 14, plat::Rgb(255, 255, 0));
    Wait(0.01);
    Pump();
  }
  m.drawWidth = 1;

  FillAll(m, plat::Rgb(255, 255, 0));
  m.Refresh();
  for (int v = 200; v >= 0; v -= 20) {
    Mode(m, plat::MixMode::Mask);
    FillAll(m, plat::Rgb(v, v, 0));
    Mode(m, plat::MixMode::Copy);
    Wait(0.1);
    Pump();
  }

  EndFrames();
  int reached = 0;
  for (int k = 0; k < 10; ++k) {
    if (!Alive(k)) continue;
    ++reached;
    ThunderHit(k, 80, 150);
    Pump();
  }
  Finish(reached == 0);
  NoFill(h);
}

}  // namespace game
