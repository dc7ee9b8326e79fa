// Fire 3: a giant fireball over the whole field shrinks through cyan, green,
// yellow and red while four shock rings spread, the field flashes, then
// twenty explosions burst at random places; every live enemy takes
// 650 + 250 r + V.
#include <cmath>
#include <cstdlib>

#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;

struct Ring {
  int first;  // the ring shows in frames first to first + 9
};
constexpr Ring kRings[4] = {{100}, {120}, {135}, {140}};

// The fireball's colour at frame i: cyan to green, green to yellow, yellow
// to red.
plat::Color BallColour(int i) {
  if (i <= 51) return plat::Rgb(0, 255, 255 - 5 * i);
  if (i <= 102) return plat::Rgb(5 * (i - 51), 255, 0);
  return plat::Rgb(255, 5 * (153 - i), 0);
}

}  // namespace

void MahoAnime_13() {
  plat::Surface& h = Hikei();
  const double cx = W() / 2, cy = H() / 2;
  const double D = std::sqrt(W() * W() + H() * H());
  StartHidden();

  for (int i = 0; i <= 153; ++i) {
    Compose();
    Mode(h, plat::MixMode::Merge);
    NoFill(h);
    for (const Ring& ring : kRings) {
      if (i < ring.first || i > ring.first + 9) continue;
      h.drawWidth = 2 * (ring.first + 10 - i);
      Disc(h, cx, cy, 25.0 * (i - ring.first + 1), plat::Rgb(200, 200, 200), 0.7);
    }
    h.drawWidth = 1;
    Mode(h, plat::MixMode::Copy);
    SolidFill(h, BallColour(i));
    Disc(h, cx, cy, (153 - i) * D / 2 / 153, BallColour(i));
    NoFill(h);
    CopyFrame();
    ClearHikei();
    Pump();
  }

  Mode(h, plat::MixMode::Merge);
  FillAll(h, plat::Rgb(200, 200, 200));
  Mode(h, plat::MixMode::Copy);
  Compose();
  Wait(0.5);

  double c[21], x[21], y[21];
  for (int k = 1; k <= 20; ++k) {
    c[k] = -10 - 3 * k;
    x[k] = W() * plat::Rnd();
    y[k] = H() * plat::Rnd();
  }
  while (c[20] < 10) {
    Compose();
    for (int k = 1; k <= 20; ++k) {
      c[k] += 1;
      if (c[k] < -10 || c[k] > 10) continue;
      const double a = 11 - std::abs(c[k]);
      Mode(h, plat::MixMode::Mask);
      SolidFill(h, plat::Rgb(100, 100, 100));
      Disc(h, x[k], y[k], 14 * a, plat::Rgb(200, 200, 200));
      Mode(h, plat::MixMode::Merge);
      SolidFill(h, plat::Rgb(255, 50, 0));
      Disc(h, x[k], y[k], 14 * a, plat::Rgb(255, 50, 0));
      SolidFill(h, plat::Rgb(255, 255, 0));
      Disc(h, x[k], y[k], 6 * a, plat::Rgb(255, 255, 0));
      NoFill(h);
    }
    Mode(h, plat::MixMode::Copy);
    CopyFrame();
    Pump();
    ClearHikei();
  }

  EndWithBlows(650, 250);
}

}  // namespace game
