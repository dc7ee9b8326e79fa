/*
 * Plays the enemies' side of a battle: counters in each slot decide when an enemy steps towards
 * the hero or fires, and shots travel on counters of their own. Contact and shots both end in
 * HeroHit, which pushes the hero back, rolls the damage and takes it from his statistics, while
 * DiamondAura hurts him by distance alone. Ordinary enemies and bosses share the phases through
 * ActorOf, which picks the table row. LastHurtTime ties the paths together: damage stamps it, and
 * HeroSafe reads it as one second of grace.
 */
#include "battle/enemy_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "battle/battle_f.h"
#include "battle/battle_geometry.h"
#include "battle/enemy_tables.h"
#include "frame/sound_module.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"

namespace game {
namespace {

constexpr int kEnemyShotSlots = 50;
constexpr int kChase = 5;

// What moves and shoots an enemy slot: its kind's row, or the boss's row in a
// boss battle.
struct Actor {
  // These defaults are what ActorOf returns for a boss number that has no row.
  int moveDelay = kNeverMoves;
  bool shoots = false;
  int attackDelay = 0;
  int shotPower = 0;
  int shotInterval = 0;
};

Actor ActorOf(int slot) {
  Actor a;
  if (IsSet(G.BossBattle)) {
    const BossRow* boss = BossRowOf(G.BossNo);
    if (boss == nullptr) return a;
    a.moveDelay = boss->moveDelay;
    a.shoots = boss->shoots;
    a.attackDelay = boss->attackDelay;
    // The final boss shoots with its own attack.
    a.shotPower = G.BossNo == Boss::Groith ? G.EnemyAttack[0] : boss->shotPower;
    a.shotInterval = boss->shotInterval;
    return a;
  }
  a.moveDelay = EnemyMoveDelay(G.EnemyKind[slot]);
  if (const EnemyKindRow* row = EnemyKind(G.EnemyKind[slot]); row != nullptr && row->shoots) {
    a.shoots = true;
    a.attackDelay = row->attackDelay;
    a.shotPower = row->shotPower;
    a.shotInterval = row->shotInterval;
  }
  return a;
}

int Slots() { return std::min<int>(G.EnemyCount, 10); }

void FreeEnemyShot(int s) {
  // Direction 0 marks a free slot; Fire relies on the counter being zeroed here, as it does not
  // reset it.
  G.EnemyShotDir[s] = 0;
  G.EnemyShotTick[s] = 0;
}

// Power and interval are copied into the slot, so a shot in flight no longer depends on its enemy.
// When all slots are taken, nothing is fired.
void Fire(int i, int dir, const Actor& a) {
  for (int s = 0; s < kEnemyShotSlots; ++s) {
    if (G.EnemyShotDir[s] != 0) continue;
    G.EnemyShotX[s] = plat::CheckedInt16(G.EnemyX[i] + 20);
    G.EnemyShotY[s] = plat::CheckedInt16(G.EnemyY[i] + 20);
    G.EnemyShotDir[s] = static_cast<uint8_t>(dir);
    G.EnemyShotPower[s] = plat::CheckedInt16(a.shotPower);
    G.EnemyShotInterval[s] = plat::CheckedInt16(a.shotInterval);
    return;
  }
}

bool EnemyTouchesHero(int i) {
  return IsSet(G.EnemyAlive[i]) &&
         HeroBoxOverlaps(G.HeroX, G.HeroY, G.EnemyX[i], G.EnemyY[i], kSpriteSize, kSpriteSize);
}

bool ShotOnHero(int s) {
  return HeroBoxOverlaps(G.HeroX, G.HeroY, G.EnemyShotX[s], G.EnemyShotY[s], kShotSize, kShotSize);
}

// The way a hit pushes the hero: away from where he faces.
Step KnockBack() {
  switch (G.HeroFacing) {
    case 1: return {0, -5};
    case 2: return {5, 0};
    case 3: return {-5, 0};
    case 4: return {0, 5};
    // Before the first arrow key the hero counts as facing down.
    default: return {0, -5};
  }
}

void HurtMessage(long d) {
  SetInfoMessage("Fenuは、" + std::to_string(d) + "ポイントのダメージを受けた！！");
}

// The damage number at the hero, then one pump.
void HurtNumber(long d) {
  AddPopup(static_cast<int32_t>(d), G.HeroX + 20, G.HeroY + 20, 0);
  plat::Pump();
}

}  // namespace

bool HeroSafe() { return plat::SecondsSince(G.LastHurtTime) < 1.0; }

// Fewer enemies make faster shots: one enemy gives 2 * (9 / 3 + 1) = 8 pixels a move, ten give 2.
int EnemyShotSpeed(int enemyCount) {
  return static_cast<int>(plat::RoundHalfEven(2.0 * ((10 - enemyCount) / 3.0 + 1)));
}

// Within 25 pixels on one axis, the enemy closes in along the other; farther off on both, r picks
// the axis. An enemy at (100, 100) with the hero at (200, 110) is 10 away vertically, so it steps
// 5 to the right.
Step ChaseStep(int enemyX, int enemyY, int heroX, int heroY, double r) {
  if (std::abs(heroY - enemyY) <= 25) return {heroX < enemyX ? -kChase : kChase, 0};
  if (std::abs(heroX - enemyX) <= 25) return {0, heroY < enemyY ? -kChase : kChase};
  if (static_cast<int>(plat::Int(1.99999 * r)) == 1) return {heroX < enemyX ? -kChase : kChase, 0};
  return {0, heroY < enemyY ? -kChase : kChase};
}

// Directions run clockwise from 1, straight down, to 8, down-right. Off the axes, r picks one of
// the three directions bounding the hero's quadrant: up-left gives 3, 4 or 5, and down-right gives
// 7, 8 or 9, where 9 wraps to 1.
int AimDirection(int enemyX, int enemyY, int heroX, int heroY, double r) {
  if (enemyY == heroY) return heroX < enemyX ? 3 : 7;
  if (enemyX == heroX) return heroY < enemyY ? 5 : 1;
  int first;
  if (heroX < enemyX)
    first = heroY < enemyY ? 3 : 1;  // up-left, down-left
  else
    first = heroY < enemyY ? 5 : 7;  // up-right, down-right
  const int dir = first + static_cast<int>(plat::Int(2.99999 * r));
  return dir == 9 ? 1 : dir;
}

Step ShotHeading(int dir) {
  Step s;
  if (dir == 2 || dir == 3 || dir == 4) s.dx = -1;
  if (dir == 6 || dir == 7 || dir == 8) s.dx = 1;
  if (dir == 8 || dir == 1 || dir == 2) s.dy = 1;
  if (dir == 4 || dir == 5 || dir == 6) s.dy = -1;
  return s;
}

// Spreads the damage around attack minus bou by about half of bou either way: attack 50 and bou 20
// give 20 at r = 0 and up to 40 as r nears 1. The result can be zero or negative, which HeroHit
// handles.
long DefenceRoll(long attack, long bou, double r) {
  return attack - bou + static_cast<long>(plat::Int((bou + 0.99999) * r - bou / 2.0));
}

void EnemyPhase() {
  for (int i = 0; i < Slots(); ++i) {
    const Actor a = ActorOf(i);
    // The counters also run for dead slots; only the move and the shot themselves test EnemyAlive.
    G.EnemyMoveTick[i] = plat::CheckedInt16(G.EnemyMoveTick[i] + 1);
    if (a.shoots) G.EnemyAttackTick[i] = plat::CheckedInt16(G.EnemyAttackTick[i] + 1);
    if (G.EnemyMoveTick[i] == a.moveDelay) {
      if (IsSet(G.EnemyAlive[i])) {
        const Step s = ChaseStep(G.EnemyX[i], G.EnemyY[i], G.HeroX, G.HeroY, plat::Rnd());
        G.EnemyX[i] = plat::CheckedInt16(G.EnemyX[i] + s.dx);
        G.EnemyY[i] = plat::CheckedInt16(G.EnemyY[i] + s.dy);
      }
      G.EnemyMoveTick[i] = 0;
    }
    if (a.shoots && G.EnemyAttackTick[i] == a.attackDelay) {
      // Aims from the position after any move made above, so a shot starts where the enemy now
      // stands.
      const int dir = AimDirection(G.EnemyX[i], G.EnemyY[i], G.HeroX, G.HeroY, plat::Rnd());
      if (IsSet(G.EnemyAlive[i])) Fire(i, dir, a);
      G.EnemyAttackTick[i] = 0;
    }
  }
}

void ContactPhase() {
  // Touch is tested afresh for each slot, so a push from one hit can carry the hero clear of the
  // next enemy.
  for (int i = 0; i < Slots(); ++i)
    if (EnemyTouchesHero(i)) HeroHit(G.EnemyAttack[i]);
}

void EnemyShotPhase() {
  const int speed = EnemyShotSpeed(G.EnemyCount);
  for (int s = 0; s < kEnemyShotSlots; ++s) {
    if (G.EnemyShotDir[s] == 0) continue;
    G.EnemyShotTick[s] = plat::CheckedInt16(G.EnemyShotTick[s] + 1);
    // A shot moves only when its counter reaches its own interval, so a longer interval means a
    // slower shot.
    if (G.EnemyShotTick[s] != G.EnemyShotInterval[s]) continue;
    const Step h = ShotHeading(G.EnemyShotDir[s]);
    G.EnemyShotX[s] = plat::CheckedInt16(G.EnemyShotX[s] + h.dx * speed);
    G.EnemyShotY[s] = plat::CheckedInt16(G.EnemyShotY[s] + h.dy * speed);
    const int x = G.EnemyShotX[s], y = G.EnemyShotY[s];
    // A shot is 10 pixels wide, so at -9 one pixel is still on the field; it is freed only once
    // wholly outside.
    if (x < -9 || x >= kFieldW || y < -9 || y >= kFieldH) FreeEnemyShot(s);
    G.EnemyShotTick[s] = 0;
    // While the hero is safe the phase ends with the first shot that moved.
    if (HeroSafe()) return;
    if (G.EnemyShotDir[s] != 0 && ShotOnHero(s)) {
      const int power = G.EnemyShotPower[s];
      // Freed before HeroHit, which pumps window events, so the spent shot is already gone while
      // handlers run.
      FreeEnemyShot(s);
      HeroHit(power);
    }
    plat::Pump();
  }
}

void HeroHit(int attack) {
  HeroStats& stats = Stats();
  G.HeroState = 2;
  const Step push = KnockBack();
  bool blocked = false;
  // Ten rounds of 5 pixels push him up to 50, with a pump after each one.
  for (int round = 0; round < 10; ++round) {
    // Once an obstacle is in the way, the push stays off for the remaining rounds, but the pumps
    // go on.
    if (!blocked && HeroBoxHitsObstacle(G.HeroX + push.dx, G.HeroY + push.dy)) blocked = true;
    if (!blocked) {
      G.HeroX = static_cast<int16_t>(std::clamp(G.HeroX + push.dx, 0, kFieldW - kSpriteSize));
      G.HeroY = static_cast<int16_t>(std::clamp(G.HeroY + push.dy, 0, kFieldH - kSpriteSize));
    }
    plat::Pump();
  }
  long d = DefenceRoll(attack, stats.Value(Stat::Bou), plat::Rnd());
  // A fully absorbed hit still does 1 point about half the time; otherwise no grace time is
  // stamped.
  if (d <= 0 && static_cast<int>(plat::Int(1.99999 * plat::Rnd())) == 1) d = 1;
  if (d >= 1) {
    SoundPlay(G.SndHeroHurt);
    HurtNumber(d);
    HurtMessage(d);
    // At 0 or less this write runs the game over, which ends the program.
    stats.Add(Stat::Hp, -d);
    G.LastHurtTime = plat::Timer();
  } else {
    SetInfoMessage("Fenuは、ダメージを受けなかった");
  }
  // The hero stays in state 2 through this wait, while window events still get handled.
  plat::WaitPumping(0.1);
  G.HeroState = 1;
}

void DiamondAura() {
  if (!IsSet(G.BossBattle) || G.BossNo != Boss::CursedDiamond || G.EnemyHpMax[0] <= 0) return;
  const double dx = G.HeroX - G.EnemyX[0], dy = G.HeroY - G.EnemyY[0];
  // The aura shrinks with the boss's hit points: the reach is 320 pixels at full, 170 at half and
  // 20 at none.
  const double reach =
      plat::Int(static_cast<double>(G.EnemyHp[0]) * 300 / G.EnemyHpMax[0]) + 20;
  if (std::sqrt(dx * dx + dy * dy) > reach) return;
  HeroStats& stats = Stats();
  SoundPlay(G.SndHeroHurt);
  // Defence plays no part here; level only lowers the damage slightly, so level 10 gives 191 to
  // 200.
  const long d = 200 - static_cast<long>(plat::Int(stats.Value(Stat::Lv) * plat::Rnd()));
  HurtNumber(d);
  HurtMessage(d);
  stats.Add(Stat::Hp, -d);
  G.LastHurtTime = plat::Timer();
}

}  // namespace game
