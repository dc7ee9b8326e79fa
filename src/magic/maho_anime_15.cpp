// Thunder 3: four light beams swing sideways while they grow down from the
// top and then sink away, followed by thirty flickering zigzag bolts rising
// from the ground and yellow flashes; every live enemy takes
// 650 + 250 r + V.
#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;

constexpr int kOffsets[4] = {0, 60, 120, 180};

// The four beams at angle a, each 20 pixels wide, between the rows top and
// bottom, in Hikei's current mode.
void Beams(plat::Surface& h, double a, double top, double bottom, int i) {
  for (int o : kOffsets) {
    const double x = W() / 2 + 150 * Cos(a + o);
    Fill(h, x, top, x + 20, bottom, plat::Rgb(255, 255, 5 * i));
  }
}

}  // namespace

void MahoAnime_15() {
  plat::Surface& h = Hikei();
  StartHidden();

  double a = 0;
  for (int i = 0; i <= 30; ++i) {
    Compose();
    a += 10;
    Beams(h, a, 0, i * H() / 30, i);
    CopyFrame();
    ClearHikei();
    Pump();
  }
  for (int i = 0; i <= 30; ++i) {
    Compose();
    a += 10;
    Beams(h, a, i * H() / 30, H(), i);
    CopyFrame();
    ClearHikei();
    Pump();
  }
  Wait(0.5);

  int c[31];
  for (int j = 1; j <= 30; ++j) c[j] = -j;
  int m = 0;
  while (c[30] < 5) {
    Mode(h, plat::MixMode::Mask);
    FillAll(h, plat::Rgb(150, 150, 255));
    Mode(h, plat::MixMode::Copy);
    Compose();
    for (int j = 1; j <= 30; ++j) {
      ++c[j];
      if (c[j] < 0 || c[j] > 5) continue;
      Mode(h, plat::MixMode::Merge);
      double p = W() * plat::Rnd();
      for (int q = 0; q <= j; ++q) {
        const double next = W() * plat::Rnd();
        WideLine(h, p, (5 - q) * H() / 5, next, (4 - q) * H() / 5, plat::Rgb(0, 255, 255), 3);
        p = next;
      }
      Mode(h, plat::MixMode::Copy);
    }
    if (++m == 8) {
      m = 0;
      Mode(h, plat::MixMode::Merge);
      FillAll(h, plat::Rgb(255, 255, 0));
      Mode(h, plat::MixMode::Copy);
    }
    CopyFrame();
    ClearHikei();
    Pump();
  }

  EndWithBlows(650, 250);
}

}  // namespace game
