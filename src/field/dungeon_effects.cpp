// The dungeon window's screen effects, played when the view is drawn while
// one is armed: the lizard's glow (blue rings growing from the risen lizard,
// then a turning, shrinking triangle) and the magma's fade to white and back.
// Every frame is shown by a pump, so the loops run at the display's pace.
#include <cmath>

#include "field/dang_f.h"
#include "field/dungeon_effects.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {

namespace {

constexpr int kView = 400;

int Round(double v) { return static_cast<int>(plat::RoundHalfEven(v)); }

void CopyBackToView(DangFWindow& w) {
  w.Main.surface.BitBlt(0, 0, kView, kView, w.MainS.surface, 0, 0, plat::Rop::SrcCopy);
}

// Kind 1: the rings, a pause, the view composed again, the triangle.
void Glow(DangFWindow& w) {
  plat::Surface& back = w.MainS.surface;
  const int cx = 40 * G.EffectTargetCell[0] + 20;
  const int cy = 40 * G.EffectTargetCell[1] + 20;
  back.drawMode = plat::MixMode::Merge;
  back.fillStyle = plat::FillStyle::Solid;
  for (int n = 1; n <= 20; ++n) {
    const GlowRing ring = GlowRingFor(n);
    back.fillColor = ring.fill;
    back.Circle(cx, cy, ring.radius, ring.outline);
    CopyBackToView(w);
    plat::Pump();
    plat::Wait(0.01);
  }
  plat::Wait(0.5);
  G.EffectPending = 0;
  w.DrawDungeonView();
  G.EffectPending = kFlagSet;
  plat::Surface& view = w.Main.surface;
  for (int i = 0; i <= 360; i += 5) {
    CopyBackToView(w);
    view.drawMode = plat::MixMode::Merge;
    view.fillStyle = plat::FillStyle::Solid;
    view.fillColor = GlowTriangleFill(i);
    const GlowTriangle t = GlowTriangleFor(i, cx, cy);
    plat::PolyPointXY points[3];
    for (int k = 0; k < 3; ++k) {
      G.PolyPoints[k].x = t.x[k];
      G.PolyPoints[k].y = t.y[k];
      points[k] = {t.x[k], t.y[k]};
    }
    view.Polygon(points, 3);
    plat::Pump();
  }
}

// Kinds 2 and 3: the view without the hero under a grey merged over it,
// brightening to white or coming back from it.
void Fade(DangFWindow& w, bool out) {
  plat::Surface& view = w.Main.surface;
  for (int k = 0; k <= 40; ++k) {
    const int v = out ? 5 * k : 200 - 5 * k;
    CopyBackToView(w);
    view.drawMode = plat::MixMode::Merge;
    view.FilledBox(0, 0, kView - 1, kView - 1, plat::Rgb(v, v, v));
    plat::Pump();
  }
}

}  // namespace

GlowRing GlowRingFor(int n) {
  const int d = 21 - n;
  return {15 * n, plat::Rgb(5 * d, 5 * d, 100), plat::Rgb(10 * d, 10 * d, 255)};
}

plat::Color GlowTriangleFill(int i) {
  return plat::Rgb(Round(255 - i / 3.0), Round(255 - i / 3.0), Round(i / 4.0 + 150));
}

GlowTriangle GlowTriangleFor(int i, int cx, int cy) {
  constexpr double kPi = 3.14159;
  GlowTriangle t;
  for (int k = 0; k < 3; ++k) {
    const double a = (i + 120.0 * k) * kPi / 180.0;
    t.x[k] = Round(cx + std::cos(a) * (360 - i));
    t.y[k] = Round(cy + std::sin(a) * (360 - i));
  }
  return t;
}

void DangFWindow::DrawKouka() {
  if (!IsSet(G.EffectOn) || !IsSet(G.EffectPending)) return;
  switch (G.EffectKind) {
    case 1: Glow(*this); break;
    case 2: Fade(*this, true); break;
    case 3: Fade(*this, false); break;
    default: break;
  }
  for (plat::Surface* s : {&MainS.surface, &Main.surface}) {
    s->drawMode = plat::MixMode::Copy;
    s->fillStyle = plat::FillStyle::Transparent;
  }
  G.EffectPending = 0;
  G.EffectOn = 0;
  DrawDungeonView();
}

}  // namespace game
