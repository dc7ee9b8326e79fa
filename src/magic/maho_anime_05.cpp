// Sonic: an air blade sweeps across the middle of the field from right to
// left, the field flashes white and every enemy is slashed twice; every live
// enemy is hit, hardest on the blade's band and less the farther it stands
// above or below it.
#include <algorithm>

#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;

constexpr plat::Color kBlade = plat::Rgb(0, 0, 255);
// The outline colour of polygons drawn on the field.
constexpr plat::Color kFieldForeColor = plat::Rgb(128, 0, 0);


// The arrowhead of the blade for its left edge x0, pointing left.
void Blade(plat::Surface& m, double x0) {
  SetPolyPoint(0, x0 + 200, H() / 2 - 60);
  SetPolyPoint(1, x0, H() / 2);
  SetPolyPoint(2, x0 + 200, H() / 2 + 60);
  SetPolyPoint(3, x0 + 100, H() / 2);
  PolyPointsPolygon(m, 4);
}

// One of the two thin blades through the middle of enemy k's box.
void Slash(plat::Surface& m, int k, bool first) {
  const double ex = G.EnemyX[k], ey = G.EnemyY[k];
  if (first) {
    SetPolyPoint(0, ex + 15, ey + 20);
    SetPolyPoint(1, ex + 12, ey + 80);
    SetPolyPoint(2, ex + 25, ey + 20);
    SetPolyPoint(3, ex + 12, ey - 40);
  } else {
    SetPolyPoint(0, ex + 25, ey + 20);
    SetPolyPoint(1, ex + 28, ey - 40);
    SetPolyPoint(2, ex + 15, ey + 20);
    SetPolyPoint(3, ex + 28, ey + 80);
  }
  PolyPointsPolygon(m, 4);
}

void Slashes(plat::Surface& m, bool first) {
  Mode(m, plat::MixMode::Merge);
  SolidFill(m, kBlade);
  const int count = std::clamp<int>(G.EnemyCount, 0, 10);
  for (int k = 0; k < count; ++k)
    if (Alive(k)) Slash(m, k, first);
  Mode(m, plat::MixMode::Copy);
}

}  // namespace

// The damage of Sonic on an enemy whose top edge is at ey, for the
// variation v: 1200 + v on the blade's band, falling off above and below it.
double SonicDamage(double ey, double v, double fieldH) {
  const double top = fieldH / 2 - 60, bottom = fieldH / 2 + 60;
  if (ey + 40 >= top && ey <= bottom) return 1200 + v;
  if (ey + 40 < top) return plat::Int((850 + v) * (ey + 20) / top * 0.9);
  return plat::Int((850 + v) * (fieldH - ey + 20) / top * 0.9);
}

void MahoAnime_05() {
  plat::Surface& m = Main();
  plat::Surface& h = Hikei();
  m.foreColor = kFieldForeColor;
  StartHidden();
  m.fillStyle = plat::FillStyle::Solid;
  Mode(m, plat::MixMode::Merge);

  for (int i = 20; i >= -10; --i) {
    CopyFrame();
    Mode(m, plat::MixMode::Merge);
    SolidFill(m, kBlade);
    Blade(m, i * W() / 20);
    Mode(m, plat::MixMode::Copy);
    Pump();
  }
  Pump();
  Wait(1);

  FillAll(m, plat::Rgb(255, 255, 255));
  Compose();
  CopyFrame();
  ClearHikei();
  Pump();
  Slashes(m, true);
  Pump();
  h.BitBlt(0, 0, m.Width(), m.Height(), m, 0, 0, plat::Rop::SrcCopy);
  FillAll(m, plat::Rgb(255, 255, 255));
  CopyFrame();
  Slashes(m, false);
  Pump();
  Wait(1);

  EndFrames();
  Pump();
  for (int k = 0; k < 10; ++k) {
    if (!Alive(k)) continue;
    Hit(k, SonicDamage(G.EnemyY[k], Variation(), H()));
    Pump();
  }
  Finish(false);
}

}  // namespace game
