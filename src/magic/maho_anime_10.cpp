// Thunder 2: the field whitens, then a 13-second storm of shimmering grey
// stripes during which bolts strike at random in the first 10 seconds,
// counted on the message strip; every live enemy takes 17 n + V for n
// strikes (a weak one 28 n + V), and no strike means no damage at all.
#include <cstdio>

#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "magic/thunder_weakness.h"
#include "platform/clock.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;

constexpr int kBolts = 10;

struct Storm {
  int b[11] = {};     // stripes 1 to 10: grey level
  bool u[11] = {};    // and direction (true: darkening)
  bool used[kBolts] = {};
  int x[kBolts] = {}, y[kBolts] = {}, f[kBolts] = {};
  int n = 0;          // strikes
  bool struck = false;
  float lastStrike = 0;
};

void Stripes(plat::Surface& h, Storm& s) {
  for (int i = 1; i <= 10; ++i) {
    s.b[i] += s.u[i] ? -10 : 10;
    if (s.b[i] == 250 || s.b[i] == 0) s.u[i] = !s.u[i];
  }
  for (int i = 1; i <= 10; ++i) {
    const plat::Color c = plat::Rgb(s.b[i], s.b[i], s.b[i]);
    Fill(h, 0, H() / 2 - (i - 1) * H() / 10, W(), H() / 2 - i * H() / 10, c);
    Fill(h, 0, H() / 2 + (i - 1) * H() / 10, W(), H() / 2 + i * H() / 10, c);
  }
}

void Bolts(plat::Surface& h, Storm& s) {
  for (int k = 0; k < kBolts; ++k) {
    if (!s.used[k]) continue;
    const int f = ++s.f[k];
    const double x = s.x[k], y = s.y[k];
    const double w = plat::Int(6 - y / H() / 2 * 6);
    Mode(h, plat::MixMode::Merge);
    Fill(h, x - 1.5 * w - 3 * f, y, x + 2 * w + 3 * f, H() - y, plat::Rgb(0, 255, 255));
    Fill(h, x - w - 2 * f, y, x + w + 2 * f, H() - y, plat::Rgb(128, 255, 128));
    Fill(h, x - w / 2 - 1.5 * f, y, x + w / 2 + 1.5 * f, H() - y, plat::Rgb(255, 255, 0));
    const plat::Color ring = plat::Rgb(255 - 10 * f, 255 - 10 * f, 255 - 20 * f);
    SolidFill(h, ring);
    for (int j = 0; j <= f; ++j) Disc(h, x, H() - y, 25 * j, ring, 0.5);
    Mode(h, plat::MixMode::Copy);
    if (f == 10) {
      s.used[k] = false;
      s.f[k] = 0;
    }
  }
}

void Strike(plat::Surface& h, Storm& s, double elapsed) {
  const double r = plat::Rnd();
  if (static_cast<int>(plat::Int(4.99999 * r)) != 4) return;
  if (s.struck && plat::SecondsSince(s.lastStrike) < 0.1) return;
  if (elapsed > 10) return;
  for (int k = 0; k < kBolts; ++k) {
    if (s.used[k]) continue;
    s.lastStrike = plat::Timer();
    s.struck = true;
    s.x[k] = static_cast<int>(plat::RoundHalfEven(W() * plat::Rnd()));
    s.y[k] = static_cast<int>(plat::RoundHalfEven((H() / 2 - 100) * plat::Rnd()));
    s.used[k] = true;
    Mode(h, plat::MixMode::Merge);
    FillAll(h, plat::Rgb(150, 150, 0));
    Mode(h, plat::MixMode::Copy);
    ++s.n;
    return;
  }
}

}  // namespace

void MahoAnime_10() {
  plat::Surface& h = Hikei();
  StartHidden();
  h.fillStyle = plat::FillStyle::Solid;

  for (int i = 0; i <= 17; ++i) {
    Compose();
    Mode(h, plat::MixMode::Merge);
    FillAll(h, plat::Rgb(15 * i, 15 * i, 15 * i));
    CopyFrame();
    Mode(h, plat::MixMode::Copy);
    ClearHikei();
    Pump();
  }
  Wait(0.5);

  Storm s;
  for (int i = 1; i <= 10; ++i) s.b[i] = (10 - i) * 20;
  const float start = plat::Timer();
  char text[64];
  for (;;) {
    const double elapsed = plat::SecondsSince(start);
    if (elapsed >= 13) break;
    // Hikei is never cleared during the storm: the stripes cover it.
    Stripes(h, s);
    if (elapsed <= 10) {
      std::snprintf(text, sizeof text, "発生回数：%d回 残り：%d秒", s.n, static_cast<int>(plat::Int(10 - elapsed)));
      SetMessageText(text);
    }
    Compose();
    Bolts(h, s);
    Strike(h, s, plat::SecondsSince(start));
    CopyFrame();
    Pump();
  }

  EndFrames();
  if (s.n > 0) {
    for (int k = 0; k < 10; ++k) {
      if (!Alive(k)) continue;
      ThunderHit(k, 17.0 * s.n, 28.0 * s.n);
      Pump();
    }
  }
  Finish(s.n == 0);
  NoFill(h);
}

}  // namespace game
