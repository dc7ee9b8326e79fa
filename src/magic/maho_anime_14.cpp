// Ice 3: blue rings grow at the centre of the field over its two diagonals,
// then 160 to 209 icicles rain down from the top and the right edge while the
// message strip counts them; every live enemy takes five times the count.
#include <cstdio>

#include "battle/battle_f.h"
#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;

constexpr int kMaxIcicles = 250;

// The icicles of one cast (kept outside the call: no allocation per cast or
// frame).
struct Rain {
  double x[kMaxIcicles + 1], y[kMaxIcicles + 1], d[kMaxIcicles + 1];
};
Rain rain;


}  // namespace

void MahoAnime_14() {
  plat::Surface& h = Hikei();
  const double cx = W() / 2, cy = H() / 2;
  StartHidden();

  for (int i = 1; i <= 30; ++i) {
    Compose();
    Mode(h, plat::MixMode::Merge);
    WideLine(h, 0, H(), W(), 0, plat::Rgb(0, 0, 255), 5);
    WideLine(h, 0, 0, W(), H(), plat::Rgb(0, 0, 255), 5);
    Mode(h, plat::MixMode::Mask);
    SolidFill(h, plat::Rgb(200, 200, 200));
    Disc(h, cx, cy, 4 * i, plat::Rgb(200, 200, 200));
    for (int j = i; j >= 1; --j) {
      Mode(h, plat::MixMode::Merge);
      const plat::Color c = plat::Rgb(8 * (30 - j), 8 * (30 - j), 255);
      SolidFill(h, c);
      Disc(h, cx, cy, 4 * j, c);
    }
    NoFill(h);
    Mode(h, plat::MixMode::Copy);
    CopyFrame();
    ClearHikei();
    Pump();
  }
  Wait(0.5);

  const int N = static_cast<int>(plat::Int(50 * plat::Rnd() + 160));
  int latest = 1;
  for (int k = 1; k <= N; ++k) {
    rain.d[k] = -plat::Int(70 * plat::Rnd());
    if (static_cast<int>(plat::Int(1.99999 * plat::Rnd())) != 0) {
      rain.x[k] = W();
      rain.y[k] = (H() / 2) * plat::Rnd();
    } else {
      rain.x[k] = (W() / 2) * plat::Rnd() + W() / 2;
      rain.y[k] = 0;
    }
    if (rain.d[k] < rain.d[latest]) latest = k;
  }

  int count = 0;
  char text[48];
  for (;;) {
    Compose();
    for (int k = 1; k <= N; ++k) {
      rain.d[k] += 1;
      if (rain.d[k] == 0) ++count;
      if (rain.d[k] < 0 || rain.d[k] > 8) continue;
      rain.x[k] -= 70;
      rain.y[k] += 70;
      const double x = rain.x[k], y = rain.y[k];
      const plat::Color glow = plat::Rgb(0, 0, static_cast<int>(plat::RoundHalfEven(100 * plat::Rnd() + 155)));
      SolidFill(h, glow);
      Mode(h, plat::MixMode::Merge);
      Disc(h, x, y, 50, glow);
      NoFill(h);
      Mode(h, plat::MixMode::Copy);
      SetPolyPoint(0, x, y);
      SetPolyPoint(1, x + 30, y - 45);
      SetPolyPoint(2, x + 60, y - 60);
      SetPolyPoint(3, x + 45, y - 30);
      SolidFill(h, plat::Rgb(0, 0, 255));
      Mode(h, plat::MixMode::Merge);
      PolyPointsPolygon(h, 4);
      Mode(h, plat::MixMode::Copy);
    }
    CopyFrame();
    ClearHikei();
    Pump();
    if (rain.d[latest] >= 5) break;
    std::snprintf(text, sizeof text, "発生個数：%d個", count);
    SetMessageText(text);
  }
  NoFill(h);
  Wait(0.5);

  EndFrames();
  Pump();
  for (int k = 0; k < 10; ++k) {
    if (!Alive(k)) continue;
    Hit(k, 5.0 * count);
    Pump();
  }
  Finish(false);
}

}  // namespace game
