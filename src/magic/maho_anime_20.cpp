// The ultimate spell: a blue veil rises while a pink six-pointed star turns
// and shrinks to the centre, seventy wedges of light shoot out from the
// centre and stay, a white disc swells over everything; every live enemy
// takes 26000 + 6000 r + V.
#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;


}  // namespace

void MahoAnime_20() {
  plat::Surface& h = Hikei();
  const double cx = W() / 2, cy = H() / 2;
  StartHidden();

  // The veil's blue and the star's radius are taken in single precision, so
  // that the blue ends at exactly 255 and the radius at 0.
  const float blueStep = 255.0f / 720.0f, radiusStep = 300.0f / 720.0f;
  double px[7], py[7];
  for (int i = 0; i <= 720; i += 10) {
    Compose();
    Mode(h, plat::MixMode::Merge);
    FillAll(h, plat::Rgb(0, 0, static_cast<int>(plat::Int(static_cast<float>(i) * blueStep))));
    Mode(h, plat::MixMode::Copy);
    const double R = static_cast<float>(720 - i) * radiusStep;
    for (int k = 1; k <= 6; ++k) {
      px[k] = cx + R * Cos(i + 60 * k + 30);
      py[k] = cy + R * Sin(i + 60 * k + 30);
    }
    const plat::Color pink = plat::Rgb(255, 150, 150);
    static constexpr int kLines[6][2] = {{1, 3}, {3, 5}, {5, 1}, {2, 4}, {4, 6}, {6, 2}};
    for (const auto& line : kLines) WideLine(h, px[line[0]], py[line[0]], px[line[1]], py[line[1]], pink, 3);
    CopyFrame();
    if (i != 720) ClearHikei();
    Pump();
  }
  Wait(0.5);

  // The wedges pile up: Hikei is not cleared any more until the end.
  for (int w = 0; w < 70; ++w) {
    Compose();
    const double theta = plat::Int(360 * plat::Rnd());
    const double rx = W() * plat::Rnd();
    const double ry = H() * plat::Rnd();
    SetPolyPoint(0, cx, cy);
    SetPolyPoint(1, cx + rx * Cos(theta), cy + ry * Sin(theta));
    SetPolyPoint(2, cx + rx * Cos(theta + 5), cy + ry * Sin(theta + 5));
    SolidFill(h, plat::Rgb(200, 200, static_cast<int>(plat::RoundHalfEven(200 * plat::Rnd()))));
    Mode(h, plat::MixMode::Merge);
    PolyPointsPolygon(h, 3);
    Mode(h, plat::MixMode::Copy);
    CopyFrame();
    Pump();
  }

  for (int v = 0; v <= 255; v += 15) {
    Mode(h, plat::MixMode::Merge);
    SolidFill(h, plat::Rgb(v, v, v));
    Disc(h, cx, cy, 1.2 * v, plat::Rgb(v, v, v));
    Mode(h, plat::MixMode::Copy);
    CopyFrame();
    Pump();
  }
  NoFill(h);
  Wait(0.5);

  EndWithBlows(26000, 6000);
}

}  // namespace game
