// A test-side player for the scenario scripts: on the world map it walks
// right and left on the sand until a random battle starts; while the
// battle window is up and takes keys, it reads the field in-process and
// presses the keys a careful player would: it keeps out of contact and away
// from enemy shots, fires only at full readiness (a shot's power grows with
// it) at an enemy its shot can reach with nothing in between, turns toward
// such an enemy, else walks to a place on the nearest enemy's row or column
// within reach; it keeps off the obstacles and the chests (a chest left on
// the field is collected by the victory itself).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "battle/battle_geometry.h"
#include "battle/enemy_tables.h"
#include "battle/hero_shots.h"
#include "platform/backend.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/headless/headless.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace scenario {

class BattlePilot {
 public:
  // dump: writes a driver dump of the given name; every `dumpEveryMs` from
  // the first battle on until a little after the field is left, the pilot
  // writes PREFIX_000.json, PREFIX_001.json, ... (none when prefix is empty).
  // walkToBattle: the pilot walks on the world map until this many battles
  // have started (0: it never walks).
  BattlePilot(std::function<void(const std::string&)> dump, std::string prefix, int walkToBattle)
      : dump_(std::move(dump)), prefix_(std::move(prefix)), walkToBattle_(walkToBattle) {}

  // The driver's pilot hook: acts once, returns when to act next.
  double operator()(plat::HeadlessBackend& backend, double nowMs);

  static constexpr double kStepMs = 25;
  static constexpr double kDumpEveryMs = 100;
  static constexpr double kDumpAfterMs = 6000;  // dumps after the field closed
  static constexpr double kWalkEveryMs = 500;
  static constexpr double kStuckMs = 8000;

  // One decision in a battle that takes keys: the key a careful player
  // presses now (or none).
  void Play(plat::HeadlessBackend& backend, double nowMs);

 private:
  void Dumps(double nowMs, bool battle);
  void Walk(plat::HeadlessBackend& backend, double nowMs);

  std::function<void(const std::string&)> dump_;
  std::string prefix_;
  int dumps_ = 0;
  double nextDumpMs_ = -1;  // -1: not yet in a battle
  double closedMs_ = -1;    // when the first battle's window closed
  int walkToBattle_ = 0;
  long lastHp_ = -1;
  double progressMs_ = 0;
  int skip_ = 0;
  int battles_ = 0;
  bool inBattle_ = false;
  bool walkRight_ = true;
  double nextWalkMs_ = 0;
};

namespace pilot_detail {

using game::G;

inline plat::Form* FormNamed(const char* name) {
  for (plat::Form* f : plat::AllForms())
    if (f->Name() == name) return f;
  return nullptr;
}

inline void Press(plat::HeadlessBackend& b, int key) {
  plat::InputEvent e;
  e.kind = plat::InputKind::KeyDown;
  e.key = key;
  b.Inject(e);
  e.kind = plat::InputKind::KeyUp;
  b.Inject(e);
}

struct Move {
  int key, dx, dy;
  uint8_t facing;
};
constexpr Move kMoves[4] = {{plat::key::Down, 0, 5, 1}, {plat::key::Left, -5, 0, 2},
                            {plat::key::Right, 5, 0, 3}, {plat::key::Up, 0, -5, 4}};

// Room around the hero at (x, y): the distance to the closest living enemy
// in the larger of the two axes (contact needs both within 30), less a
// little for each enemy shot near his box.
inline int Clearance(int x, int y) {
  int best = std::numeric_limits<int>::max();
  for (int i = 0; i < G.EnemyCount && i < 10; ++i) {
    if (G.EnemyAlive[i] != game::kTrue) continue;
    best = std::min(best, std::max(std::abs(x - G.EnemyX[i]), std::abs(y - G.EnemyY[i])));
  }
  for (int s = 0; s < 50; ++s) {
    if (G.EnemyShotDir[s] == 0) continue;
    // The shot's box against the hero box (x + 10 .. x + 30), as far apart as
    // the enemies' corners would be.
    const int sx = G.EnemyShotX[s] - 15, sy = G.EnemyShotY[s] - 15;
    best = std::min(best, std::max(std::abs(x - sx), std::abs(y - sy)) + 10);
  }
  return best;
}

constexpr int kKeepAway = 42;  // contact starts at 30 in both axes

// How far apart (corner to corner, along the line of fire) the hero and an
// enemy may be for a shot to reach it: the shot starts 15 pixels in and is
// tested after each of its moves but the last.
inline int ShotReach() {
  const int range = game::ShotRange(game::Stats().Value(game::Stat::Lv));
  return range == 0 ? 1000 : 15 + 10 * (range - 1);
}

inline bool OnField(int dx, int dy) {
  const int x = G.HeroX + dx, y = G.HeroY + dy;
  return x >= 0 && y >= 0 && x <= game::kFieldW - game::kSpriteSize && y <= game::kFieldH - game::kSpriteSize &&
         !game::HeroBoxHitsObstacle(x, y);
}

// Whether a shot fired now toward `facing` would meet enemy i: it flies from
// (HeroX + 15, HeroY + 15) and hits the enemy's inner square (its corner
// plus 10 to 30); nothing may stand in the way and it must reach.
inline bool InLineOfFire(int i, int facing) {
  const int sx = G.HeroX + 15, sy = G.HeroY + 15;
  const int ex = G.EnemyX[i], ey = G.EnemyY[i];
  const int reach = ShotReach();
  int x0, y0, x1, y1;  // the swept box of the shot up to the enemy
  switch (facing) {
    case 1:
      if (std::abs(sx - (ex + 15)) > 12 || ey + 10 < sy || ey - G.HeroY > reach) return false;
      x0 = sx, x1 = sx + 10, y0 = sy, y1 = ey + 10;
      break;
    case 4:
      if (std::abs(sx - (ex + 15)) > 12 || ey + 30 > sy + 10 || G.HeroY - ey > reach) return false;
      x0 = sx, x1 = sx + 10, y0 = ey + 30, y1 = sy;
      break;
    case 3:
      if (std::abs(sy - (ey + 15)) > 12 || ex + 10 < sx || ex - G.HeroX > reach) return false;
      x0 = sx, x1 = ex + 10, y0 = sy, y1 = sy + 10;
      break;
    case 2:
      if (std::abs(sy - (ey + 15)) > 12 || ex + 30 > sx + 10 || G.HeroX - ex > reach) return false;
      x0 = ex + 30, x1 = sx, y0 = sy, y1 = sy + 10;
      break;
    default: return false;
  }
  for (int o = 0; o < G.ObstacleCount && o < 5; ++o)
    if (x1 >= G.ObstacleX[o] && G.ObstacleX[o] + G.ObstacleW[o] >= x0 && y1 >= G.ObstacleY[o] &&
        G.ObstacleY[o] + G.ObstacleH[o] >= y0)
      return false;
  return true;
}

// Whether the hero may step by (dx, dy): on the field, off the obstacles,
// off the chests and not too near an enemy.
inline bool Safe(int dx, int dy) {
  const int x = G.HeroX + dx, y = G.HeroY + dy;
  if (x < 0 || y < 0 || x > game::kFieldW - game::kSpriteSize || y > game::kFieldH - game::kSpriteSize) return false;
  if (game::HeroBoxHitsObstacle(x, y)) return false;
  for (int k = 0; k < 10; ++k)
    if (G.DropItem[k] != game::NoDrop &&
        game::HeroBoxOverlaps(x, y, G.DropX[k], G.DropY[k], game::kSpriteSize, game::kSpriteSize))
      return false;
  return Clearance(x, y) >= kKeepAway || Clearance(x, y) > Clearance(G.HeroX, G.HeroY);
}

}  // namespace pilot_detail

inline void BattlePilot::Play(plat::HeadlessBackend& b, double nowMs) {
  using namespace pilot_detail;
  if (G.GameOver == game::kTrue || G.InputLocked == game::kTrue || G.HeroState == 2) return;
  // No damage done for a while: the nearest enemy is out of reach (behind
  // an obstacle, say); the next nearest is tried.
  long hp = 0;
  int alive = 0;
  for (int i = 0; i < G.EnemyCount && i < 10; ++i)
    if (G.EnemyAlive[i] == game::kTrue) hp += G.EnemyHp[i], ++alive;
  if (hp != lastHp_) lastHp_ = hp, progressMs_ = nowMs;
  if (nowMs - progressMs_ > kStuckMs) ++skip_, progressMs_ = nowMs;
  if (alive == 0) return;
  const int room = Clearance(G.HeroX, G.HeroY);
  // Too near: the step that gains the most room.
  if (room < kKeepAway) {
    const Move* best = nullptr;
    int most = room;
    for (const Move& m : kMoves)
      if (OnField(m.dx, m.dy) && Clearance(G.HeroX + m.dx, G.HeroY + m.dy) > most)
        most = Clearance(G.HeroX + m.dx, G.HeroY + m.dy), best = &m;
    if (best) {
      Press(b, best->key);
      return;
    }
  }
  // A shot only hurts at full readiness (its power grows with it): fire
  // then at an enemy on the line the hero faces, or turn toward one on
  // another line (a turn is a step that way).
  const bool ready = G.AttackReadiness >= 100;
  for (int i = 0; i < G.EnemyCount && i < 10; ++i)
    if (G.EnemyAlive[i] == game::kTrue && InLineOfFire(i, G.HeroFacing)) {
      if (ready) Press(b, plat::key::Enter);
      return;  // waits for the readiness where it stands
    }
  for (const Move& m : kMoves)
    for (int i = 0; i < G.EnemyCount && i < 10; ++i)
      if (G.EnemyAlive[i] == game::kTrue && InLineOfFire(i, m.facing) && Safe(m.dx, m.dy)) {
        Press(b, m.key);
        return;
      }
  // Else toward a place on the target's row or column, a little outside
  // contact and inside a shot's reach, with nothing in between.
  int order[10], n = 0;
  for (int i = 0; i < G.EnemyCount && i < 10; ++i)
    if (G.EnemyAlive[i] == game::kTrue) order[n++] = i;
  auto dist = [](int i) { return std::abs(G.EnemyX[i] - G.HeroX) + std::abs(G.EnemyY[i] - G.HeroY); };
  std::sort(order, order + n, [&](int a, int c) { return dist(a) < dist(c); });
  const int target = order[skip_ % n];
  const int gap = std::min(ShotReach() - 10, kKeepAway + 20);
  int goalX = G.HeroX, goalY = G.HeroY, goalDist = std::numeric_limits<int>::max();
  const int spots[4][2] = {{0, gap}, {-gap, 0}, {gap, 0}, {0, -gap}};
  for (const auto& spot : spots) {
    const int x = G.EnemyX[target] + spot[0], y = G.EnemyY[target] + spot[1];
    if (x < 0 || y < 0 || x > game::kFieldW - game::kSpriteSize || y > game::kFieldH - game::kSpriteSize) continue;
    if (game::HeroBoxHitsObstacle(x, y)) continue;
    const int d = std::abs(x - G.HeroX) + std::abs(y - G.HeroY);
    if (d < goalDist) goalDist = d, goalX = x, goalY = y;
  }
  const int gx = goalX - G.HeroX, gy = goalY - G.HeroY;
  const Move& alongX = kMoves[gx > 0 ? 2 : 1];
  const Move& alongY = kMoves[gy > 0 ? 0 : 3];
  // The larger gap first; no step where the goal is already reached.
  const bool xFirst = std::abs(gx) >= std::abs(gy);
  for (const Move* m : {xFirst ? &alongX : &alongY, xFirst ? &alongY : &alongX}) {
    if ((m == &alongX ? gx : gy) == 0) continue;
    if (Safe(m->dx, m->dy)) {
      Press(b, m->key);
      return;
    }
  }
  if (gx != 0 || gy != 0) {
    for (const Move& m : kMoves)
      if (Safe(m.dx, m.dy)) {
        Press(b, m.key);
        return;
      }
  }
}

inline void BattlePilot::Dumps(double nowMs, bool battle) {
  if (prefix_.empty() || !dump_) return;
  if (nextDumpMs_ < 0) {
    if (!battle) return;
    nextDumpMs_ = nowMs;
  }
  if (!battle && closedMs_ < 0) closedMs_ = nowMs;
  if (closedMs_ >= 0 && nowMs > closedMs_ + kDumpAfterMs) return;
  while (nowMs >= nextDumpMs_) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%03d.json", prefix_.c_str(), dumps_++);
    dump_(name);
    nextDumpMs_ += kDumpEveryMs;
  }
}

inline void BattlePilot::Walk(plat::HeadlessBackend& b, double nowMs) {
  if (battles_ >= walkToBattle_ || nowMs < nextWalkMs_) return;
  if (closedMs_ >= 0 && nowMs <= closedMs_ + kDumpAfterMs) return;  // the return is being watched
  const plat::Form* map = pilot_detail::FormNamed("MainF");
  if (!map || !map->Visible() || !map->Active()) return;
  pilot_detail::Press(b, walkRight_ ? plat::key::Right : plat::key::Left);
  walkRight_ = !walkRight_;
  nextWalkMs_ = nowMs + kWalkEveryMs;
}

inline double BattlePilot::operator()(plat::HeadlessBackend& backend, double nowMs) {
  const plat::Form* field = pilot_detail::FormNamed("BattleF");
  const bool battle = field && field->Visible();
  if (battle && !inBattle_) ++battles_;
  inBattle_ = battle;
  Dumps(nowMs, battle);
  if (battle) Play(backend, nowMs);
  else Walk(backend, nowMs);
  double next = nowMs + kStepMs;
  if (nextDumpMs_ >= 0 && closedMs_ < 0) next = std::min(next, nextDumpMs_);
  else if (closedMs_ >= 0 && nowMs <= closedMs_ + kDumpAfterMs) next = std::min(next, nextDumpMs_);
  return next;
}

}  // namespace scenario
