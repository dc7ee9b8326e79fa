// A test-side player for the scenario scripts: on the world map it walks
// right and left on the sand until a random battle starts; while the
// battle window is up and takes keys, it reads the field in-process and
// presses the keys a careful player would: it keeps out of contact and away
// from enemy shots, fires only at full readiness (a shot's power grows with
// it) at an enemy its shot can reach with nothing in between, turns toward
// such an enemy, else walks to a place on the nearest enemy's row or column
// within reach; it keeps off the obstacles and the chests (a chest left on
// the field is collected by the victory itself) unless it needs the candy.
//
// Between the shots it uses what the hero carries as a player would, through
// the battle's own windows (A and S, a double click on the entry, the aim
// with the mouse and the confirming click on the field): it heals with a
// spell or an item when the hit points come near what two blows could take,
// uses the fire bullet and the other lasting gains at a quiet moment, casts
// Stop, Speed and the strongest attack spell that pays against a boss
// (refilling the magic points with an item when a spell is in reach),
// casts a spell over a crowd when it does the work of several shots, finishes
// the dying water spirit with the blue sword, and flees an ordinary battle
// whose hardest blow could end him even unhurt, or when one more blow
// could and no heal spell is left (the items are kept for the bosses until
// then). Kept too near, he runs toward the most open room in reach rather
// than along the wall the crowd pushes him to. Each call makes one decision;
// a use that takes several inputs is a small state machine across calls.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "battle/battle_geometry.h"
#include "battle/enemy_tables.h"
#include "battle/hero_shots.h"
#include "platform/backend.h"
#include "platform/chrome.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/headless/headless.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "state/magic_table.h"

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

  // What the pilot has used so far (for reports and tests).
  struct Tally {
    int items = 0, spells = 0, heals = 0, flights = 0;
    int itemUses[game::Item::Count] = {};
    int spellCasts[game::Spell::Count] = {};
  };
  const Tally& Used() const { return used_; }

  static constexpr double kWindowTimeoutMs = 3000;  // a key or click that found no window
  static constexpr double kSpellTimeoutMs = 30000;  // the longest animation with room to spare

 private:
  // A use that takes several inputs, one per call.
  enum class Cmd { None, ItemWindow, MagicWindow, Aim, Confirm, Settle };
  bool Command(plat::HeadlessBackend& b, double nowMs);
  bool Decide(plat::HeadlessBackend& b, double nowMs);
  void StartItem(plat::HeadlessBackend& b, double nowMs, int id);
  void StartSpell(plat::HeadlessBackend& b, double nowMs, int id, int aimX, int aimY);
  void Siege(plat::HeadlessBackend& b);

  Tally used_;
  Cmd cmd_ = Cmd::None;
  int want_ = -1;          // the item or spell being used
  int aimX_ = 0, aimY_ = 0;  // field pixels of the aim or confirming click
  double cmdMs_ = 0;       // when the current step of the use began
  double lastPlayMs_ = -1e18;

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
  double lastHitMs_ = 0;  // when the enemies' hit points last changed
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

// The distance from (x, y) to the closest living enemy in the larger of the
// two axes (contact needs both within 30).
inline int EnemyClearance(int x, int y) {
  int best = std::numeric_limits<int>::max();
  for (int i = 0; i < G.EnemyCount && i < 10; ++i) {
    if (G.EnemyAlive[i] != game::kTrue) continue;
    best = std::min(best, std::max(std::abs(x - G.EnemyX[i]), std::abs(y - G.EnemyY[i])));
  }
  return best;
}
// Room around the hero at (x, y): EnemyClearance, less a little for each
// enemy shot near his box.
inline int Clearance(int x, int y) {
  int best = EnemyClearance(x, y);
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

// One step away from what is too near: the step, long or short, that gains
// the most room now.
struct Escape {
  const Move* move = nullptr;
  bool longStep = false;
};
inline Escape BestStep() {
  Escape best;
  int most = Clearance(G.HeroX, G.HeroY);
  for (const Move& m : kMoves) {
    if (OnField(2 * m.dx, 2 * m.dy) && OnField(m.dx, m.dy)) {
      const int room = Clearance(G.HeroX + 2 * m.dx, G.HeroY + 2 * m.dy);
      if (room > most) most = room, best = {&m, true};
    }
    if (OnField(m.dx, m.dy)) {
      const int room = Clearance(G.HeroX + m.dx, G.HeroY + m.dy);
      if (room > most) most = room, best = {&m, false};
    }
  }
  return best;
}

// How open a place is: its room from the enemies, and a little for its
// distance from the field's edges (an edge or corner leaves no way out).
inline int Openness(int x, int y) {
  const int edge = std::min({x, y, game::kFieldW - game::kSpriteSize - x, game::kFieldH - game::kSpriteSize - y});
  return std::min(Clearance(x, y), 160) + std::min(edge, 80) / 2;
}

// The first step of the best run of up to eight steps in one direction:
// the run may not pass through contact (both axes within 30) after its
// first step, and it ends where it is most open. The enemies are taken as
// standing still: the hero is far quicker than they are.
inline Escape BestEscape() {
  Escape best;
  int most = Openness(G.HeroX, G.HeroY);
  for (const Move& m : kMoves)
    for (const int stride : {2, 1}) {
      if (!OnField(stride * m.dx, stride * m.dy)) continue;
      for (int k = 1; k <= 8; ++k) {
        const int dx = k * stride * m.dx, dy = k * stride * m.dy;
        if (!OnField(dx, dy)) break;
        const int x = G.HeroX + dx, y = G.HeroY + dy;
        if (k > 1 && Clearance(x, y) < 30) break;
        const int open = Openness(x, y) - k;  // a shorter run for the same room
        if (open > most) most = open, best = {&m, stride == 2};
      }
    }
  return best;
}

// --- the desktop: clicks and mouse moves a player makes -------------------

inline void Mouse(plat::HeadlessBackend& b, plat::InputKind kind, int x, int y) {
  plat::InputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  b.Inject(e);
}
inline void ClickAt(plat::HeadlessBackend& b, int x, int y, int times = 1) {
  for (int i = 0; i < times; ++i) {
    Mouse(b, plat::InputKind::MouseDown, x, y);
    Mouse(b, plat::InputKind::MouseUp, x, y);
  }
}
inline void PressShifted(plat::HeadlessBackend& b, int key) {
  plat::InputEvent e;
  e.kind = plat::InputKind::KeyDown;
  e.key = key;
  e.shift = plat::kShiftMask;
  b.Inject(e);
  e.kind = plat::InputKind::KeyUp;
  b.Inject(e);
}

inline bool Shown(const char* form) {
  const plat::Form* f = FormNamed(form);
  return f && f->Visible();
}

// The desktop point (x, y) inside a window's control (its centre when x < 0).
inline bool ControlPoint(const char* form, const char* control, int& x, int& y, int cx = -1, int cy = -1) {
  plat::Form* f = FormNamed(form);
  if (!f || !f->Visible()) return false;
  const plat::Control* c = f->FindControl(control);
  if (!c) return false;
  x = f->ClientLeft() + c->left + (cx < 0 ? c->width / 2 : cx);
  y = f->ClientTop() + c->top + (cy < 0 ? c->height / 2 : cy);
  return true;
}

// Where to double-click the entry of a list whose item data is `id`: false
// when it is not listed; `scroll` is set when the entry is out of view and
// the list must be turned first (by that many wheel notches, up positive).
inline bool ListEntryPoint(const char* form, const char* list, int id, int& x, int& y, int& scroll) {
  plat::Form* f = FormNamed(form);
  if (!f || !f->Visible()) return false;
  const auto* l = dynamic_cast<const plat::ListBox*>(f->FindControl(list));
  if (!l) return false;
  for (int i = 0; i < l->ListCount(); ++i) {
    if (l->ItemData(i) != id) continue;
    scroll = 0;
    if (i < l->TopIndex()) scroll = 1;
    else if (i >= l->TopIndex() + l->VisibleRows()) scroll = -1;
    const int row = std::max(1, plat::chrome::LineHeight(l->font));
    x = f->ClientLeft() + l->left + 30;
    // Out of view: the wheel turns the list under the pointer at its middle.
    y = f->ClientTop() + l->top + (scroll != 0 ? l->height / 2 : 2 + (i - l->TopIndex()) * row + row / 2);
    return true;
  }
  return false;
}

// --- what the hero has and what threatens him ------------------------------

inline long Stat(game::Stat s) { return game::Stats().Value(s); }
inline bool Learned(int spell) { return G.MagicLearned[spell] == game::kTrue; }
inline int Owned(int item) { return G.ItemCount[item]; }
inline int SpellCost(int spell) { return game::MagicTable[spell].mp; }
inline bool Castable(int spell) { return Learned(spell) && SpellCost(spell) <= Stat(game::Stat::Mp); }
inline bool IsBoss() { return G.BossBattle == game::kTrue; }
inline bool Alive(int i) { return G.EnemyAlive[i] == game::kTrue; }

// The hardest blow the hero can take now: the strongest touch or shot on
// the field, less half the defence (the defence roll spreads about that
// much either way), and the cursed diamond's aura.
inline long Threat() {
  long a = 1;
  for (int i = 0; i < G.EnemyCount && i < 10; ++i)
    if (Alive(i)) a = std::max<long>(a, G.EnemyAttack[i]);
  for (int s = 0; s < 50; ++s)
    if (G.EnemyShotDir[s] != 0) a = std::max<long>(a, G.EnemyShotPower[s]);
  if (IsBoss()) {
    if (const game::BossRow* row = game::BossRowOf(G.BossNo); row && row->shoots)
      a = std::max<long>(a, G.BossNo == game::Boss::Groith ? G.EnemyAttack[0] : row->shotPower);
  }
  long hit = std::max<long>(1, a + 1 - Stat(game::Stat::Bou) / 2);
  if (IsBoss() && G.BossNo == game::Boss::CursedDiamond) hit = std::max<long>(hit, 200);
  return hit;
}

// A way to heal: an item or a spell, and how much it gives back.
struct Heal {
  bool spell = false;
  int id = -1;
  long amount = 0;
};

// The heals at hand for a deficit, the best first: the smallest that makes
// up most of it, spells before items (the magic points come back at an inn,
// the items do not); the heart (which fills the magic points too) last.
inline Heal ChooseHeal(long deficit, long reserveMp, bool spellsOnly = false) {
  const long lv = Stat(game::Stat::Lv), hpM = Stat(game::Stat::HpM), mp = Stat(game::Stat::Mp);
  using namespace game;
  struct Option {
    bool spell;
    int id;
    long amount;
  };
  const Option options[] = {{true, Spell::Heal1, 50 + lv / 2}, {true, Spell::Heal2, 300 + lv / 2},
                            {true, Spell::Heal3, hpM},         {false, Item::Candy, 50},
                            {false, Item::Chocolate, 300},     {false, Item::Heart, hpM}};
  Heal best, biggest;
  for (const Option& o : options) {
    const bool have = o.spell ? Learned(o.id) && SpellCost(o.id) <= mp - (o.id == Spell::Heal1 ? 0 : reserveMp)
                              : !spellsOnly && Owned(o.id) > 0;
    if (!have) continue;
    if (!o.spell && o.id == Item::Heart && (best.id >= 0 || biggest.id >= 0)) continue;
    const long gives = std::min(o.amount, deficit);
    if (biggest.id < 0 || gives > biggest.amount) biggest = {o.spell, o.id, gives};
    // Makes up four fifths of the deficit: the smallest such is taken.
    if (gives * 5 >= deficit * 4 && (best.id < 0 || o.amount < best.amount)) best = {o.spell, o.id, o.amount};
  }
  return best.id >= 0 ? best : biggest;
}

// What a spell does to enemy slot i (its expected damage), 0 when the spell
// does not reach it from where the hero stands; bosses take their rules.
inline long SpellDamage(int spell, int i, int aimX, int aimY) {
  using namespace game;
  const long v = Stat(Stat::Lv) - Stat(Stat::Lv) / 10;  // the variation, on average
  const int ex = G.EnemyX[i], ey = G.EnemyY[i];
  const bool wisp = IsBoss() && G.BossNo == Boss::WillOWisp, spirit = IsBoss() && G.BossNo == Boss::WaterSpirit;
  const bool weakToThunder = spirit || (!IsBoss() && G.EnemyKind[i] == 6);
  switch (spell) {
    case Spell::Fire2: {
      const bool row = ey + 40 >= G.HeroY - 40 && ey <= G.HeroY + 80;
      const bool col = ex + 40 >= G.HeroX - 40 && ex <= G.HeroX + 80;
      if (aimY >= G.HeroY - 40 && aimY <= G.HeroY + 80 ? !row : !col) return 0;
      return wisp ? 3 : spirit ? 400 + v : 250 + v;
    }
    case Spell::Ice1:
    case Spell::Ice2: {
      const int a = spell == Spell::Ice1 ? 80 : 160;
      if (ex + 40 < aimX - a || ex > aimX + a || ey + 40 < aimY - a || ey > aimY + a) return 0;
      if (spell == Spell::Ice1) return wisp ? 100 + v : spirit ? 8 + v : 60 + v;
      return wisp ? 440 + v : spirit ? 30 : 280 + v;
    }
    case Spell::Thunder1: return weakToThunder ? 150 + v : 80 + v;
    case Spell::Thunder3:
    case Spell::Fire3: return 775 + v;
    case Spell::Ice3: return 880;
    case Spell::Sonic: {
      const double band0 = kFieldH / 2.0 - 60, band1 = kFieldH / 2.0 + 60;
      if (ey + 40 >= band0 && ey <= band1) return 1200 + v;
      if (ey + 40 < band0) return static_cast<long>((850 + v) * (ey + 20) / band0 * 0.9);
      return static_cast<long>((850 + v) * (kFieldH - ey + 20) / band0 * 0.9);
    }
    case Spell::Ultimate: return 29000 + v;
    default: return 0;
  }
}

// The mouse point that aims a spell at enemy slot i (the field's centre for
// the spells that need only a confirming click); false when the spell has
// no aim that reaches it from here.
inline bool AimAt(int spell, int i, int& x, int& y) {
  using namespace game;
  const int ex = G.EnemyX[i], ey = G.EnemyY[i];
  x = kFieldW / 2, y = kFieldH / 2;
  switch (spell) {
    case Spell::Fire2:
      if (ey + 40 >= G.HeroY - 40 && ey <= G.HeroY + 80) {
        x = std::clamp(ex + 20, 0, kFieldW - 1), y = G.HeroY + 20;  // the hero's row
        return true;
      }
      if (ex + 40 >= G.HeroX - 40 && ex <= G.HeroX + 80) {
        // The column: a point below or above the row's band.
        x = G.HeroX + 20;
        y = G.HeroY + 81 < kFieldH ? std::min(kFieldH - 1, G.HeroY + 120) : std::max(0, G.HeroY - 41);
        return y > G.HeroY + 80 || y < G.HeroY - 40;
      }
      return false;
    case Spell::Ice1:
    case Spell::Ice2:
      x = std::clamp(ex + 20, 0, kFieldW - 1), y = std::clamp(ey + 20, 0, kFieldH - 1);
      return true;
    default: return true;
  }
}

// The attack spells the pilot knows how to aim or confirm, strongest last.
inline constexpr int kAttackSpells[] = {game::Spell::Ice1,     game::Spell::Thunder1, game::Spell::Fire2,
                                        game::Spell::Ice2,     game::Spell::Fire3,    game::Spell::Thunder3,
                                        game::Spell::Ice3,     game::Spell::Sonic,    game::Spell::Ultimate};

// The best attack spell now: the one whose damage that counts (no more than
// each enemy has left) is highest, at least `least`, castable with
// `reserveMp` left over; false when none pays.
inline bool ChooseAttack(long least, long reserveMp, bool allowUltimate, int& spell, int& aimX, int& aimY) {
  long best = 0;
  for (int s : kAttackSpells) {
    if (!Learned(s) || SpellCost(s) > Stat(game::Stat::Mp) - reserveMp) continue;
    if (s == game::Spell::Ultimate && !allowUltimate) continue;
    // Each live enemy in turn as the aim; the whole-field spells need one.
    for (int t = 0; t < G.EnemyCount && t < 10; ++t) {
      if (!Alive(t)) continue;
      int x, y;
      if (!AimAt(s, t, x, y)) continue;
      long useful = 0;
      for (int i = 0; i < G.EnemyCount && i < 10; ++i)
        if (Alive(i)) useful += std::min<long>(std::max<long>(G.EnemyHp[i], 0), SpellDamage(s, i, x, y));
      if (useful > best) best = useful, spell = s, aimX = x, aimY = y;
    }
  }
  return best >= least && best > 0;
}

// The cursed diamond's aura around the hero's corner at (x, y): its radius
// shrinks with the diamond's hit points.
inline bool InAura(int x, int y) {
  const int radius = static_cast<int>(static_cast<long long>(G.EnemyHp[0]) * 300 / std::max(1, G.EnemyHpMax[0])) + 20;
  const double dx = x - G.EnemyX[0], dy = y - G.EnemyY[0];
  return dx * dx + dy * dy <= static_cast<double>(radius) * radius;
}

// Whether the hero can shoot the cursed diamond from (x, y): below it,
// outside the aura, within a shot's reach, with no rock on the place or in
// the shot's way up.
inline bool SiegePlace(int x, int y) {
  const int ex = G.EnemyX[0], ey = G.EnemyY[0];
  // The shot's box (x + 15 .. x + 25) must meet the diamond's inner square.
  if (x + 25 < ex + 10 || x + 15 > ex + 30 || x < 0 || x > game::kFieldW - game::kSpriteSize) return false;
  if (y <= ey || y > game::kFieldH - game::kSpriteSize || y - ey > ShotReach()) return false;
  if (InAura(x, y) || game::HeroBoxHitsObstacle(x, y)) return false;
  for (int o = 0; o < G.ObstacleCount && o < 5; ++o)
    if (x + 25 >= G.ObstacleX[o] && G.ObstacleX[o] + G.ObstacleW[o] >= x + 15 && y + 15 >= G.ObstacleY[o] &&
        G.ObstacleY[o] + G.ObstacleH[o] >= ey + 30)
      return false;
  return true;
}

// Where to shoot the cursed diamond from: where the hero stands if he can,
// else the farthest such place, nearest his column. False when there is
// none (the rocks stand in every column that reaches).
inline bool SiegeSpot(int& x, int& y) {
  if (SiegePlace(G.HeroX, G.HeroY)) {
    x = G.HeroX, y = G.HeroY;
    return true;
  }
  const int ex = G.EnemyX[0], ey = G.EnemyY[0];
  for (int yy = std::min(game::kFieldH - game::kSpriteSize, ey + ShotReach()); yy > ey; --yy) {
    if (InAura(ex + 15, yy)) return false;  // nearer is inside the aura
    int best = -1;
    for (int xx = ex - 15; xx <= ex + 15; ++xx)
      if (SiegePlace(xx, yy) && (best < 0 || std::abs(xx - G.HeroX) < std::abs(best - G.HeroX))) best = xx;
    if (best >= 0) {
      x = best, y = yy;
      return true;
    }
  }
  return false;
}

}  // namespace pilot_detail

inline void BattlePilot::StartItem(plat::HeadlessBackend& b, double nowMs, int id) {
  pilot_detail::Press(b, 'A');
  cmd_ = Cmd::ItemWindow, want_ = id, cmdMs_ = nowMs;
}

inline void BattlePilot::StartSpell(plat::HeadlessBackend& b, double nowMs, int id, int aimX, int aimY) {
  pilot_detail::Press(b, 'S');
  cmd_ = Cmd::MagicWindow, want_ = id, aimX_ = aimX, aimY_ = aimY, cmdMs_ = nowMs;
}

// The next input of a use under way; false when none is (the battle is the
// pilot's to play). A window or a waiting spell that no use of its own
// opened (a key that arrived late) is closed or given up.
inline bool BattlePilot::Command(plat::HeadlessBackend& b, double nowMs) {
  using namespace pilot_detail;
  const bool items = Shown("ItemF"), magic = Shown("MahoF");
  const bool waiting = G.MagicPending == game::kTrue && G.MagicAnimating != game::kTrue;
  int x = 0, y = 0, scroll = 0;
  auto close = [&](const char* form) {
    if (ControlPoint(form, "CC", x, y)) ClickAt(b, x, y);
  };
  auto pick = [&](const char* form, const char* list) {
    if (!ListEntryPoint(form, list, want_, x, y, scroll)) {
      close(form);
      cmd_ = Cmd::Settle, cmdMs_ = nowMs;
      return;
    }
    if (scroll != 0) {
      plat::InputEvent e;
      e.kind = plat::InputKind::Wheel;
      e.x = x, e.y = y, e.wheel = scroll;
      b.Inject(e);
      return;
    }
    ClickAt(b, x, y, 2);
    cmdMs_ = nowMs;
  };
  auto fieldPoint = [&](int fx, int fy) { return ControlPoint("BattleF", "Main", x, y, fx, fy); };
  switch (cmd_) {
    case Cmd::None:
      if (items) close("ItemF");
      else if (magic) close("MahoF");
      else if (waiting) Press(b, 'N');
      else return false;
      return true;
    case Cmd::ItemWindow:
      if (items) {
        pick("ItemF", "IList");
        if (cmd_ == Cmd::ItemWindow) {
          if (scroll == 0) cmd_ = Cmd::Settle, ++used_.items, ++used_.itemUses[want_];
        }
      } else if (nowMs - cmdMs_ > kWindowTimeoutMs) {
        cmd_ = Cmd::None;
      }
      return true;
    case Cmd::MagicWindow:
      if (magic) {
        pick("MahoF", "MList");
        if (cmd_ == Cmd::MagicWindow && scroll == 0) {
          ++used_.spells, ++used_.spellCasts[want_];
          const game::MagicKind kind = game::MagicTable[want_].kind;
          cmd_ = kind == game::MagicKind::Immediate ? Cmd::Settle : Cmd::Aim;
        }
      } else if (nowMs - cmdMs_ > kWindowTimeoutMs) {
        cmd_ = Cmd::None;
      }
      return true;
    case Cmd::Aim:
      // The window hides as the spell starts to wait for its target; the
      // mouse over the field aims it (or shows the confirming hatch).
      if (waiting && !magic) {
        if (fieldPoint(aimX_, aimY_)) Mouse(b, plat::InputKind::MouseMove, x, y);
        cmd_ = Cmd::Confirm, cmdMs_ = nowMs;
      } else if (nowMs - cmdMs_ > kWindowTimeoutMs) {
        cmd_ = Cmd::Settle, cmdMs_ = nowMs;
      }
      return true;
    case Cmd::Confirm:
      if (waiting && fieldPoint(aimX_, aimY_)) ClickAt(b, x, y);
      cmd_ = Cmd::Settle, cmdMs_ = nowMs;
      return true;
    case Cmd::Settle:
      // Until the window is gone and the spell has run (or the use came to
      // nothing); an animation holds the battle while it runs.
      if (G.MagicAnimating == game::kTrue) cmdMs_ = nowMs;
      if (!items && !magic && G.MagicPending != game::kTrue) {
        cmd_ = Cmd::None;
        return false;
      }
      if (nowMs - cmdMs_ > kSpellTimeoutMs) cmd_ = Cmd::None;
      return true;
  }
  return false;
}

// A use worth making now, started: a heal, the blue sword, a lasting gain,
// a spell against a boss or a crowd, or the flight; false when shooting
// and walking are the better play.
inline bool BattlePilot::Decide(plat::HeadlessBackend& b, double nowMs) {
  using namespace pilot_detail;
  namespace Item = game::Item;
  namespace Spell = game::Spell;
  const long hp = Stat(game::Stat::Hp), hpM = Stat(game::Stat::HpM), mp = Stat(game::Stat::Mp);
  const long kou = std::max<long>(1, Stat(game::Stat::Kou));
  const bool boss = IsBoss();
  // The dying water spirit takes only the blue sword.
  if (boss && G.BossNo == game::Boss::WaterSpirit && Alive(0) && G.EnemyHp[0] <= 0 && Owned(Item::BlueSword) > 0) {
    StartItem(b, nowMs, Item::BlueSword);
    return true;
  }
  // Heals: before two of the hardest blows could end the battle.
  const long threat = Threat();
  const bool healer = Learned(Spell::Heal1) || Learned(Spell::Heal2) || Learned(Spell::Heal3);
  const long reserveMp = healer ? SpellCost(Learned(Spell::Heal2) ? Spell::Heal2 : Spell::Heal1) : 0;
  // In a random battle the items are kept for the bosses while the hero can
  // still get away: a heal spell, else the flight (one try in two fails and
  // locks the keys for three seconds), and an item only when one more blow
  // could end it.
  // A random battle whose hardest blow would take all his hit points is no
  // place to stay. Anything less is fought out: every flight counts as a
  // battle, and the enemies grow stronger with the battles counted, not
  // with the hero, so a hero who flees falls behind them.
  if (!boss && threat >= hpM) {
    ++used_.flights;
    Press(b, 'D');
    return true;
  }
  const bool low = hp <= std::max<long>(2 * threat + 1, hpM * 45 / 100);
  // One more blow could end him.
  const bool last = hp <= threat + threat / 5 + 1;
  if (low && hp < hpM) {
    const Heal heal = ChooseHeal(hpM - hp, 0, !boss && !last);
    if (heal.id >= 0) {
      ++used_.heals;
      if (heal.spell) StartSpell(b, nowMs, heal.id, 0, 0);
      else StartItem(b, nowMs, heal.id);
      return true;
    }
    if (!boss && last) {
      ++used_.flights;
      Press(b, 'D');
      return true;
    }
  }
  // Lasting gains, at a quiet moment (the fire bullet and the experience
  // items are used only in battle).
  if (Clearance(G.HeroX, G.HeroY) > 120)
    for (int id : {Item::FireBullet, Item::PhysicalUp, Item::MagicNut, Item::Exp1500, Item::Exp200})
      if (Owned(id) > 0) {
        StartItem(b, nowMs, id);
        return true;
      }
  int spell = -1, x = 0, y = 0;
  if (boss) {
    const bool still = G.BossNo == game::Boss::CursedDiamond;  // it never moves
    if (G.BossNo == game::Boss::WaterSpirit && G.EnemyHp[0] <= 0) return false;
    // Stop, then Speed: the boss stands still while every shot goes at
    // full power.
    for (int s : {Spell::Stop2, Spell::Stop1})
      if (!still && G.StopLevel == 0 && Castable(s) && mp - SpellCost(s) >= reserveMp) {
        StartSpell(b, nowMs, s, 0, 0);
        return true;
      }
    int sx = 0, sy = 0;
    const bool shots = !still || SiegeSpot(sx, sy);  // rocks may stand between him and the diamond
    for (int s : {Spell::Speed2, Spell::Speed1})
      if (shots && G.SpeedLevel == 0 && Castable(s) && mp - SpellCost(s) >= reserveMp) {
        StartSpell(b, nowMs, s, 0, 0);
        return true;
      }
    // A spell that does the work of two full shots.
    if (ChooseAttack(2 * kou, reserveMp, true, spell, x, y)) {
      StartSpell(b, nowMs, spell, x, y);
      return true;
    }
    // Magic points from an item, when that puts a spell in reach.
    for (int id : {Item::Herb, Item::Lavender, Item::AromaCandle}) {
      if (Owned(id) == 0) continue;
      const long gain = id == Item::Herb ? 30 : id == Item::Lavender ? 150 : 300;
      if (mp + gain > Stat(game::Stat::MpM) + gain / 2) continue;  // mostly wasted
      for (int s : kAttackSpells)
        if (Learned(s) && SpellCost(s) > mp - reserveMp && SpellCost(s) <= mp + gain - reserveMp) {
          StartItem(b, nowMs, id);
          return true;
        }
    }
    return false;
  }
  // A crowd: a spell that does the work of four full shots.
  int alive = 0;
  for (int i = 0; i < G.EnemyCount && i < 10; ++i) alive += Alive(i) ? 1 : 0;
  if (alive >= 3 && ChooseAttack(4 * kou, 2 * reserveMp, false, spell, x, y)) {
    StartSpell(b, nowMs, spell, x, y);
    return true;
  }
  // No shot has told for a while (an enemy that never moves, shielded by the
  // obstacles or its own shots): any attack spell that reaches it.
  if (nowMs - lastHitMs_ > kStuckMs && ChooseAttack(1, reserveMp, false, spell, x, y)) {
    StartSpell(b, nowMs, spell, x, y);
    return true;
  }
  return false;
}

inline void BattlePilot::Play(plat::HeadlessBackend& b, double nowMs) {
  using namespace pilot_detail;
  // A gap in the calls: a new battle; nothing of an old use is left.
  if (nowMs - lastPlayMs_ > 1000 && cmd_ != Cmd::None && cmd_ != Cmd::Settle) cmd_ = Cmd::None;
  lastPlayMs_ = nowMs;
  if (G.GameOver == game::kTrue) return;
  if (Command(b, nowMs)) return;
  if (G.InputLocked == game::kTrue || G.HeroState == 2) return;
  // No damage done for a while: the nearest enemy is out of reach (behind
  // an obstacle, say); the next nearest is tried.
  long hp = 0;
  int alive = 0;
  for (int i = 0; i < G.EnemyCount && i < 10; ++i)
    if (G.EnemyAlive[i] == game::kTrue) hp += G.EnemyHp[i], ++alive;
  if (hp != lastHp_) lastHp_ = hp, progressMs_ = nowMs, lastHitMs_ = nowMs;
  if (nowMs - progressMs_ > kStuckMs) ++skip_, progressMs_ = nowMs;
  if (alive == 0) return;
  if (Decide(b, nowMs)) return;
  if (IsBoss() && G.BossNo == game::Boss::CursedDiamond) {
    Siege(b);
    return;
  }
  const int room = Clearance(G.HeroX, G.HeroY);
  // Too near an enemy: a run toward the most open room in reach (a long
  // step when it can), not merely the step that gains the most now, which
  // corners him against an edge with the crowd in front. Too near a shot
  // only: the step that gains the most room now (a run would take him far
  // from a shooter that never moves).
  if (room < kKeepAway) {
    const Escape way = EnemyClearance(G.HeroX, G.HeroY) < kKeepAway ? BestEscape() : BestStep();
    if (way.move) {
      if (way.longStep) PressShifted(b, way.move->key);
      else Press(b, way.move->key);
      return;
    }
  }

  // A chest on the field is worth the walk when the hero is hurt, nothing
  // he carries heals him any more (it may hold a candy) and no enemy is near
  // it; otherwise the victory collects it.
  if (Stat(game::Stat::Hp) < Stat(game::Stat::HpM) * 6 / 10 &&
      ChooseHeal(Stat(game::Stat::HpM) - Stat(game::Stat::Hp), 0).id < 0)
    for (int k = 0; k < 10; ++k) {
      if (G.DropItem[k] == game::NoDrop || Clearance(G.DropX[k], G.DropY[k]) < kKeepAway + 20) continue;
      const int dx = G.DropX[k] - G.HeroX, dy = G.DropY[k] - G.HeroY;
      const Move& alongX = kMoves[dx > 0 ? 2 : 1];
      const Move& alongY = kMoves[dy > 0 ? 0 : 3];
      const bool xFirst = std::abs(dx) >= std::abs(dy);
      for (const Move* m : {xFirst ? &alongX : &alongY, xFirst ? &alongY : &alongX}) {
        if ((m == &alongX ? dx : dy) == 0 || !OnField(m->dx, m->dy)) continue;
        const int c = Clearance(G.HeroX + m->dx, G.HeroY + m->dy);
        if (c >= kKeepAway || c > room) {
          Press(b, m->key);
          return;
        }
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
  std::vector<int> order;
  for (int i = 0; i < G.EnemyCount && i < 10; ++i)
    if (G.EnemyAlive[i] == game::kTrue) order.push_back(i);
  auto dist = [](int i) { return std::abs(G.EnemyX[i] - G.HeroX) + std::abs(G.EnemyY[i] - G.HeroY); };
  std::stable_sort(order.begin(), order.end(), [&](int a, int c) { return dist(a) < dist(c); });
  const int target = order[static_cast<size_t>(skip_) % order.size()];
  const int gap = std::min(ShotReach() - 10, kKeepAway + 20);
  // The nearest free spot on the target's row or column; each time every
  // enemy has been tried without a hit, the next one: an enemy caught
  // against an obstacle leaves it only when the hero stands on another side
  // (it chases along the axis he is nearly level with).
  struct Spot {
    int x, y, d;
  };
  std::vector<Spot> open;
  const int spots[4][2] = {{0, gap}, {-gap, 0}, {gap, 0}, {0, -gap}};
  for (const auto& spot : spots) {
    const int x = G.EnemyX[target] + spot[0], y = G.EnemyY[target] + spot[1];
    if (x < 0 || y < 0 || x > game::kFieldW - game::kSpriteSize || y > game::kFieldH - game::kSpriteSize) continue;
    if (game::HeroBoxHitsObstacle(x, y)) continue;
    open.push_back({x, y, std::abs(x - G.HeroX) + std::abs(y - G.HeroY)});
  }
  std::stable_sort(open.begin(), open.end(), [](const Spot& a, const Spot& c) { return a.d < c.d; });
  int goalX = G.HeroX, goalY = G.HeroY;
  if (!open.empty()) {
    const Spot& pick = open[static_cast<size_t>(skip_) / order.size() % open.size()];
    goalX = pick.x, goalY = pick.y;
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

// The cursed diamond never moves and hurts at every key pressed inside its
// aura (which shrinks with its hit points): the hero keeps below it,
// outside the aura, in a column from which his shots reach it past the
// rocks, as far away as they still reach, and fires up at full readiness.
inline void BattlePilot::Siege(plat::HeadlessBackend& b) {
  using namespace pilot_detail;
  int goalX = G.HeroX, goalY = G.HeroY;
  const int bottom = game::kFieldH - game::kSpriteSize;
  if (!SiegeSpot(goalX, goalY)) goalX = G.HeroX, goalY = bottom;  // only the spells reach it
  const int gx = goalX - G.HeroX, gy = goalY - G.HeroY;
  auto step = [&](const Move& m) {
    if (!OnField(m.dx, m.dy) || InAura(G.HeroX + m.dx, G.HeroY + m.dy)) return false;
    Press(b, m.key);
    return true;
  };
  if (InAura(G.HeroX, G.HeroY)) return;  // every key would hurt: wait for the aura to shrink
  // Across first, then up; down only on the way round a rock (a step down
  // turns him away from the diamond).
  if (gx != 0 && step(kMoves[gx > 0 ? 2 : 1])) return;
  if (gy < 0 && step(kMoves[3])) return;
  if (gx != 0 && step(kMoves[0])) return;
  if (G.HeroFacing != 4) {
    // A turn up is a step up (he only turns where a rock or the edge stops him).
    if (!InAura(G.HeroX, G.HeroY - 5)) Press(b, plat::key::Up);
    return;
  }
  if (G.AttackReadiness >= 100 && InLineOfFire(0, 4)) Press(b, plat::key::Enter);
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
