// Ice 2: the field darkens, blue circles grow from the corners and a bright
// circle from the centre, a huge ice crystal shrinks from the whole field
// onto the aimed point, and blue ripples spread while the picture shakes;
// the enemies whose box overlaps the 320-pixel square round the point take
// 280 + V.
#include <cmath>

#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;

int Rounded(double v) { return static_cast<int>(plat::RoundHalfEven(v)); }

}  // namespace

void MahoAnime_09(int16_t MokuX, int16_t MokuY) {
  const double Mx = MokuX, My = MokuY;
  plat::Surface& m = Main();
  plat::Surface& h = Hikei();
  const double D = std::sqrt(W() * W() + H() * H());
  StartShown();
  m.fillStyle = plat::FillStyle::Solid;
  h.fillStyle = plat::FillStyle::Solid;

  Mode(h, plat::MixMode::Mask);
  FillAll(h, plat::Rgb(100, 100, 100));

  // The circles pile up: Hikei is not cleared in these two phases.
  for (int i = 0; i <= 20; ++i) {
    Compose();
    Mode(h, plat::MixMode::Merge);
    const plat::Color c = plat::Rgb(5 * (21 - i), 5 * (21 - i), 10 * (21 - i));
    SolidFill(h, c);
    const double r = i * D / 40;
    Disc(h, 0, 0, r, c);
    Disc(h, W(), 0, r, c);
    Disc(h, 0, H(), r, c);
    Disc(h, W(), H(), r, c);
    CopyFrame();
    Pump();
  }
  for (int i = 0; i <= 20; ++i) {
    Compose();
    Mode(h, plat::MixMode::MergeNot);
    const int g = 8 * (21 - i), e = 12 * (21 - i);
    SolidFill(h, plat::Rgb(g, g, g));
    Disc(h, W() / 2, H() / 2, i * D / 40, plat::Rgb(e, e, e));
    CopyFrame();
    Pump();
  }
  Compose();
  Wait(0.5);

  const plat::Surface& crystal = IceCrystal();
  for (int i = 0; i <= 10; ++i) {
    ClearHikei();
    Mode(h, plat::MixMode::Merge);
    FillAll(h, plat::Rgb(200, 200, 200));
    Mode(h, plat::MixMode::Copy);
    Compose();
    const int x = Rounded(i * (Mx - 160) / 10), y = Rounded(i * (My - 160) / 10);
    const int wc = Rounded(W() - i * (W() - 320) / 10), hc = Rounded(H() - i * (H() - 320) / 10);
    h.StretchBlt(x, y, wc, hc, crystal, 160, 0, 160, 160, plat::Rop::SrcPaint);
    h.StretchBlt(x, y, wc, hc, crystal, 0, 0, 160, 160, plat::Rop::SrcAnd);
    CopyFrame();
    Pump();
  }

  for (int i = 0; i <= 20; ++i) {
    Mode(h, plat::MixMode::Mask);
    SolidFill(h, plat::Rgb(100 + 5 * i, 100 + 5 * i, 255));
    Disc(h, Mx, My, i * D / 20, plat::Rgb(255 - 2 * i, 255 - 2 * i, 255), 0.5);
    CopyFrame(0, i % 2 == 0 ? -30 : 30);
    Pump();
  }
  Wait(0.5);

  EndFrames();
  int n = 0;
  for (int k = 0; k < 10; ++k) {
    if (!Alive(k)) continue;
    if (!(G.EnemyX[k] + 40 >= Mx - 160 && G.EnemyX[k] <= Mx + 160 && G.EnemyY[k] + 40 >= My - 160 &&
          G.EnemyY[k] <= My + 160))
      continue;
    ++n;
    double damage = 280 + Variation();
    if (BossIs(0)) {
      damage = 440 + Variation();
      BossLine(k, "はアイスに弱い");
    } else if (BossIs(1)) {
      damage = 30;
      BossLine(k, "はアイスに強い");
    }
    Hit(k, damage);
    Pump();
  }
  Finish(n == 0);
  Mode(h, plat::MixMode::Copy);
  NoFill(h);
}

}  // namespace game
