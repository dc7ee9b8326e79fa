// Ice 1: pale-blue glows grow in the four corners of the field, then four
// snowballs fly one after another to the aimed point; the enemies whose box
// overlaps the 160-pixel square round it take 60 + V.
#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;

constexpr plat::Color kSnow = plat::Rgb(200, 200, 255);

// The corner centres lie 60 pixels in from the edges and the targets 40 pixels diagonally off the
// aimed point, so the four landed balls surround it.
struct Ball {
  double cornerX, cornerY, targetX, targetY;
  int dx, dy;
};

// Fifteen steps make one flight, but a whole-pixel step can miss the target: for Mx = 300 a left
// ball has 200 pixels to go, steps 13 and stops at 255 instead of 260.
int Steps(double distance) { return static_cast<int>(plat::Int(distance / 15)); }

}  // namespace

void MahoAnime_02(int16_t MokuX, int16_t MokuY) {
  const double Mx = MokuX, My = MokuY;
  const Ball balls[4] = {
      {60, 60, Mx - 40, My - 40, Steps(Mx - 100), Steps(My - 100)},
      {W() - 60, H() - 60, Mx + 40, My + 40, Steps(Mx + 100 - W()), Steps(My + 100 - H())},
      {60, H() - 60, Mx - 40, My + 40, Steps(Mx - 100), Steps(My + 100 - H())},
      {W() - 60, 60, Mx + 40, My - 40, Steps(Mx + 100 - W()), Steps(My - 100)},
  };
  plat::Surface& m = Main();
  plat::Surface& h = Hikei();
  StartShown();
  SolidFill(m, kSnow);
  SolidFill(h, kSnow);
  Mode(m, plat::MixMode::Merge);

  for (const Ball& b : balls) {
    // The radius runs from 14 to 50, the size drawn in flight, so the glow turns into a ball
    // without a jump.
    for (int j = 1; j <= 10; ++j) {
      SolidFill(m, kSnow);
      Disc(m, b.cornerX, b.cornerY, 10 + 4 * j, kSnow);
      Wait(0.005);
      Pump();
    }
  }
  Wait(1);

  for (int flying = 0; flying < 4; ++flying) {
    for (int n = 1; n <= 15; ++n) {
      Compose();
      SolidFill(h, kSnow);
      Mode(h, plat::MixMode::Merge);
      for (int b = 0; b < 4; ++b) {
        const Ball& ball = balls[b];
        // Balls before the flying one have landed and those after it still wait; all four are
        // redrawn because Hikei is cleared after each frame.
        if (b < flying)
          Disc(h, ball.targetX, ball.targetY, 50, kSnow);
        else if (b > flying)
          Disc(h, ball.cornerX, ball.cornerY, 50, kSnow);
        else
          Disc(h, ball.cornerX + n * ball.dx, ball.cornerY + n * ball.dy, 50, kSnow);
      }
      CopyFrame();
      ClearHikei();
      Pump();
    }
  }
  Mode(h, plat::MixMode::Merge);
  SolidFill(h, kSnow);
  // Drawing at the exact targets takes up what the rounded steps left over.
  for (const Ball& b : balls) Disc(h, b.targetX, b.targetY, 50, kSnow);
  CopyFrame();
  ClearHikei();
  Mode(m, plat::MixMode::Copy);
  Mode(h, plat::MixMode::Copy);

  EndFrames();

  int n = 0;
  for (int k = 0; k < 10; ++k) {
    if (!Alive(k)) continue;
    // Touching edges count: for Mx = 300, EnemyX from 180 to 380 qualifies.
    if (!(G.EnemyX[k] + 40 >= Mx - 80 && G.EnemyX[k] <= Mx + 80 && G.EnemyY[k] + 40 >= My - 80 &&
          G.EnemyY[k] <= My + 80))
      continue;
    // Counting before the damage keeps the divisor below at 1 or more; with V = 2 that boss takes
    // 10 as the first enemy hit, 5 as the second.
    ++n;
    double damage = 60 + Variation();
    if (BossIs(0)) {
      damage = 100 + Variation();
      BossLine(k, "はアイスに弱い");
    } else if (BossIs(1)) {
      damage = (8 + Variation()) / n;
      BossLine(k, "はアイスに強い");
    }
    Hit(k, damage);
    Pump();
  }
  Finish(n == 0);
  NoFill(h);
}

}  // namespace game
