/*
 * Holds the fixed statistics of enemies and bosses and answers lookups by number. Enemy kinds
 * count from 1 and sit at index kind - 1, while bosses count from 0 and index their table
 * directly. Some lookups return nullptr for a number outside the table and others pull it to the
 * nearest row. BossStats copies a boss's row, then computes the hit points and attack of bosses 3
 * and 5 from its arguments.
 */
#include "battle/enemy_tables.h"

#include "platform/vb.h"

namespace game {

// The position of a row is its kind number, so a row inserted in the middle renumbers the kinds
// after it. Kinds that do not shoot hold 0 in the three shot columns.
const EnemyKindRow EnemyKindTable[kEnemyKindCount] = {
    {"不作リンゴ", 7, 3, 1, 24, false, 0, 0, 0},
    {"リーフィス", 16, 7, 2, 22, false, 0, 0, 0},
    {"ミミーズ", 48, 13, 5, 8, false, 0, 0, 0},
    {"キャタピル", 91, 32, 8, 17, false, 0, 0, 0},
    {"スティルマッシュ", 142, 14, 13, kNeverMoves, true, 90, 34, 3},
    {"アシッディ", 283, 59, 20, 8, false, 0, 0, 0},
    {"グレープス", 312, 37, 29, 15, true, 79, 53, 6},
    {"オリンジー", 353, 96, 35, 9, false, 0, 0, 0},
    {"カブラー", 485, 135, 42, 16, false, 0, 0, 0},
    {"デスイカ", 800, 184, 55, 12, true, 37, 48, 4},
    {"ナッスビー", 1019, 223, 64, 8, false, 0, 0, 0},
    {"リンゴン", 1412, 265, 80, 14, false, 0, 0, 0},
    {"カレハ", 1678, 302, 90, 10, false, 0, 0, 0},
    {"ヴァイオレントウォーム", 2111, 353, 102, 4, false, 0, 0, 0},
    {"火炎百足", 2541, 402, 119, 20, true, 31, 65, 3},
};

namespace {

// Kinds 16 to 20 have drawings and a move delay but no statistics.
constexpr int kExtraMoveDelays[kEnemyMovementKinds - kEnemyKindCount] = {11, 8, 9, 13, 5};

}  // namespace

// BossStats picks out rows 3 and 5 by number, so reordering the rows means changing it too.
const BossRow BossTable[kBossCount] = {
    {"ウィルオウィスプ", 470, 25, 200, BossStart::Random, 14, true, 18, 21, 13},
    {"水の精霊", 1300, 54, 450, BossStart::Random, 12, true, 9, 40, 9},
    {"血走った目玉", 2800, 87, 750, BossStart::Random, 9, true, 13, 71, 7},
    {"地走りトカゲ", 0, 0, 1200, BossStart::Random, 2, false, 0, 0, 0},
    {"カーズドダイア", 8000, 1, 0, BossStart::TopCentre, kNeverMoves, false, 0, 0, 0},
    {"グロイス", 0, 0, 0, BossStart::CentreColumn, 10, true, 40, 0, 1},
};

const EnemyKindRow* EnemyKind(int kind) {
  if (kind < 1 || kind > kEnemyKindCount) return nullptr;
  return &EnemyKindTable[kind - 1];
}

const EnemyKindRow& EnemyKindStatsRow(int kind) {
  if (kind < 1) return EnemyKindTable[0];
  if (kind > kEnemyKindCount) return EnemyKindTable[kEnemyKindCount - 1];
  return EnemyKindTable[kind - 1];
}

int EnemyMoveDelay(int kind) {
  if (kind < 1) kind = 1;
  if (kind > kEnemyMovementKinds) kind = kEnemyMovementKinds;
  if (kind <= kEnemyKindCount) return EnemyKindTable[kind - 1].moveDelay;
  // Kind 16 reads index 16 - 15 - 1 = 0, a delay of 11, and kind 20 reads index 4, a delay of 5.
  return kExtraMoveDelays[kind - kEnemyKindCount - 1];
}

const BossRow* BossRowOf(int bossNo) {
  if (bossNo < 0 || bossNo >= kBossCount) return nullptr;
  return &BossTable[bossNo];
}

BossStatistics BossStats(int bossNo, int quizPower, const HeroBasis& hero) {
  BossStatistics s;
  const BossRow* row = BossRowOf(bossNo);
  if (row == nullptr) return s;
  s.hp = row->hp;
  s.attack = row->attack;
  s.shotPower = row->shotPower;
  if (bossNo == 3) {
    // Exact divisions before the floor: 5500 / 70 at no power, 3000 / 50 at 140.
    const double weakness = (140.0 - quizPower) / 140.0;
    // A quizPower of 70 gives a weakness of 0.5, so 4250 hit points and an attack of 60.
    s.hp = static_cast<long>(plat::Int(weakness * 2500 + 3000));
    s.attack = static_cast<long>(plat::Int(weakness * 20 + 50));
  } else if (bossNo == 5) {
    s.hp = hero.attack * 80;
    // Defence 30 with hpMax 250 gives 42.5, floored to 42.
    s.attack = static_cast<long>(plat::Int(hero.defence + hero.hpMax / 20.0));
    s.shotPower = s.attack;
  }
  return s;
}

bool OverlapsHeroStart(double x, double y, double w, double h) {
  // The start box runs from 188.5 to 228.5 across and from 204.5 to 244.5 down. A 40-pixel box at
  // x = 148 ends at 188 and misses it.
  const double left = kFieldW / 2.0 - 20, right = kFieldW / 2.0 + 20;
  const double top = kFieldH / 2.0 - 20, bottom = kFieldH / 2.0 + 20;
  return x <= right && x + w >= left && y <= bottom && y + h >= top;
}

}  // namespace game
