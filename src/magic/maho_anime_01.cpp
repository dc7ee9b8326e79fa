// Fire 1: a red glow grows at the hero, then a fireball flies along his
// facing off the field, leaving a red trail; the enemies near its path are
// hit, each further one taking less.
#include "battle/battle_f.h"
#include "magic/spell_animations.h"
#include "magic/spell_frame.h"
#include "state/game_state.h"

namespace game {
namespace {

using namespace spell;

// One step of s pixels along the facing (none for a facing outside 1 to 4).
void Step(int facing, int s, int& x, int& y) {
  switch (facing) {
    case 1: y += s; break;
    case 2: x -= s; break;
    case 3: x += s; break;
    case 4: y -= s; break;
    default: break;
  }
}

bool Directed(int facing) { return facing >= 1 && facing <= 4; }

bool OffField(int x, int y) { return x < -40 || x > W() || y < -40 || y > H(); }

}  // namespace

void MahoAnime_01() {
  const int facing = G.HeroFacing;
  plat::Surface& m = Main();
  StartShown();
  SolidFill(m, m.fillColor);
  Pump();

  Mode(m, plat::MixMode::Merge);
  for (int i = 1; i <= 15; ++i) {
    SolidFill(m, plat::Rgb(17 * i, 0, 0));
    Disc(m, G.HeroX + 20, G.HeroY + 20, i, plat::Rgb(17 * i, 0, 0));
    Wait(0.005);
    Pump();
  }
  Mode(m, plat::MixMode::Copy);
  Wait(1);

  // Without a facing the ball has nowhere to go: no flight and no hits.
  Mode(m, plat::MixMode::Merge);
  int x = G.HeroX, y = G.HeroY;
  Pump();
  while (Directed(facing)) {
    Step(facing, 8, x, y);
    SolidFill(m, plat::Rgb(255, 0, 0));
    Disc(m, x + 20, y + 20, 15, plat::Rgb(255, 0, 0));
    Pump();
    if (OffField(x, y)) break;
  }
  Mode(m, plat::MixMode::Copy);
  Wait(0.5);

  EndFrames();

  bool marked[10] = {};
  int n = 0;
  x = G.HeroX;
  y = G.HeroY;
  while (Directed(facing)) {
    Step(facing, 5, x, y);
    for (int k = 0; k < 10; ++k) {
      if (!Alive(k) || marked[k]) continue;
      if (!(x <= G.EnemyX[k] + 30 && x + 30 >= G.EnemyX[k] && y <= G.EnemyY[k] + 30 && y + 30 >= G.EnemyY[k]))
        continue;
      ++n;
      marked[k] = true;
      double damage = (40 + Variation()) / n;
      bool line = false;
      if (BossIs(0)) {
        damage = 1;
        BossLine(k, "はファイアに強い");
        line = true;
      } else if (BossIs(1)) {
        damage = (70 + Variation()) / n;
        BossLine(k, "はファイアに弱い");
        line = true;
      }
      if (line) BattleF().InfoMsgShow();
      Hit(k, damage);
    }
    Pump();
    if (OffField(x, y)) break;
  }
  Finish(n == 0);
}

}  // namespace game
