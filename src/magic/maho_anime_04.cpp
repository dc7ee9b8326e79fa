// Fire 2: ten explosions in a row along the hero's column (facing down or
// up) or row (left or right), with 61 flame streaks rushing along it; every
// enemy in the 120-pixel band along that line takes 250 + V.
#include <cmath>

#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;

constexpr int kExplosions = 10;
constexpr int kStreaks = 61;

enum class Axis { None, Vertical, Horizontal };

Axis AxisOf(int facing) {
  if (facing == 1 || facing == 4) return Axis::Vertical;
  if (facing == 2 || facing == 3) return Axis::Horizontal;
  return Axis::None;
}

struct Fire2 {
  Axis axis = Axis::None;
  bool running[kExplosions] = {};
  int f[kExplosions] = {};
  int C[kStreaks] = {};
  int T[kStreaks] = {};
};

// The explosion's three discs by its counter: shade, fire and core growing
// over frames 1 to 5 and shrinking, darker, over 6 to 10.
void Explosion(plat::Surface& h, double cx, double cy, int f) {
  const bool growing = f <= 5;
  const int size = growing ? f : 10 - f;
  const int fire = growing ? 255 : 155;
  Mode(h, plat::MixMode::Mask);
  SolidFill(h, plat::Rgb(100, 100, 100));
  Disc(h, cx, cy, 12 * size, plat::Rgb(200, 200, 200));
  Mode(h, plat::MixMode::Merge);
  SolidFill(h, plat::Rgb(fire, 50, 0));
  Disc(h, cx, cy, 12 * size, plat::Rgb(fire, 50, 0));
  SolidFill(h, plat::Rgb(fire, fire, 0));
  Disc(h, cx, cy, 4 * size, plat::Rgb(fire, fire, 0));
}

// Every streak moves 35 pixels on and is drawn when its flame lies in the
// field: wider and yellower the farther its head has come.
void Streaks(plat::Surface& h, Fire2& s) {
  const double span = s.axis == Axis::Vertical ? H() : W();
  for (int i = 0; i < kStreaks; ++i) {
    s.T[i] += 35;
    const double t = s.T[i];
    if (!(t > 0 && span > t - 120)) continue;
    const double width = plat::Int(7 * t / span) + 1;
    const plat::Color c = Rgbf(255, 255 * t / span, 0);
    if (s.axis == Axis::Vertical)
      WideLine(h, s.C[i], t, s.C[i], t - 120, c, width);
    else
      WideLine(h, t, s.C[i], t - 120, s.C[i], c, width);
  }
}

}  // namespace

void MahoAnime_04() {
  Fire2 s;
  s.axis = AxisOf(G.HeroFacing);
  plat::Surface& h = Hikei();
  StartShown();
  h.fillStyle = plat::FillStyle::Solid;
  Pump();

  if (s.axis != Axis::None) {
    const int base = s.axis == Axis::Vertical ? G.HeroX : G.HeroY;
    for (int i = 0; i < kStreaks; ++i) {
      s.C[i] = static_cast<int>(plat::Int(120 * plat::Rnd() + base - 40));
      s.T[i] = -50 * i - 30;
    }
  }

  int t = 0, ended = 0;
  while (ended < kExplosions) {
    Compose();
    Pump();
    ++t;
    if (!s.running[kExplosions - 1] && t % 5 == 0 && t / 5 - 1 < kExplosions) s.running[t / 5 - 1] = true;
    for (int k = 0; k < kExplosions; ++k) {
      if (!s.running[k]) continue;
      ++s.f[k];
      h.fillStyle = plat::FillStyle::Solid;
      if (s.axis != Axis::None) {
        const double cx = s.axis == Axis::Vertical ? G.HeroX + 20 : (k + 1) * W() / 11;
        const double cy = s.axis == Axis::Vertical ? (k + 1) * H() / 11 : G.HeroY + 20;
        Explosion(h, cx, cy, s.f[k]);
        Mode(h, plat::MixMode::Copy);
        Streaks(h, s);
      }
      if (s.f[k] == 10) {
        s.running[k] = false;
        ++ended;
      }
      Pump();
    }
    CopyFrame();
    ClearHikei();
  }

  EndFrames();
  Mode(h, plat::MixMode::Copy);
  Pump();
  Wait(0.5);

  int n = 0;
  for (int k = 0; k < 10; ++k) {
    if (!Alive(k) || s.axis == Axis::None) continue;
    const int e = s.axis == Axis::Vertical ? G.EnemyX[k] : G.EnemyY[k];
    const int hero = s.axis == Axis::Vertical ? G.HeroX : G.HeroY;
    if (!(e + 40 >= hero - 40 && e <= hero + 80)) continue;
    ++n;
    double damage = 250 + Variation();
    if (BossIs(0)) {
      damage = 3;
      BossLine(k, "はファイアに強い");
    } else if (BossIs(1)) {
      damage = (400 + Variation()) / n;
      BossLine(k, "はファイアに弱い");
    }
    Hit(k, damage);
  }
  Finish(n == 0);
}

}  // namespace game
