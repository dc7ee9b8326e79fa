// What gives the enemies and bosses their character: the kinds of ordinary
// enemy with their statistics and movement, and the six bosses.
#pragma once

namespace game {

// The battle field `Main` of the battle window, in pixels.
inline constexpr int kFieldW = 417;
inline constexpr int kFieldH = 449;
// Enemies, bosses and obstacles are 40 by 40 sprites placed by their top-left corner.
inline constexpr int kSpriteSize = 40;
// The move delay of an enemy that never moves.
inline constexpr int kNeverMoves = 32767;

struct EnemyKindRow {
  const char* name;
  long hp;
  int attack;
  int experience;
  int moveDelay;     // loop steps between two 5-pixel moves
  bool shoots;
  int attackDelay;   // shooters: steps between two shots
  int shotPower;
  int shotInterval;  // steps between two moves of a shot
};

inline constexpr int kEnemyKindCount = 15;       // kinds with statistics
inline constexpr int kEnemyMovementKinds = 20;   // kinds with a move delay

// EnemyKindTable — the ordinary enemies, kinds 1 to 15 at index kind - 1.
extern const EnemyKindRow EnemyKindTable[kEnemyKindCount];

// EnemyKind — the EnemyKindTable row of kinds 1 to 15; nullptr for any other
// kind.
const EnemyKindRow* EnemyKind(int kind);
// The row whose name, hit points, attack and experience an enemy of `kind`
// takes at set-up: its own for kinds 1 to 15; kinds beyond the table take the
// strongest kind's (15), kinds of 0 or less the weakest's (1).
const EnemyKindRow& EnemyKindStatsRow(int kind);
// Steps between two moves: kinds 1 to 20 by the table, kinds beyond 20 as
// kind 20, kinds of 0 or less as kind 1.
int EnemyMoveDelay(int kind);
// The enemy's cell in the enemy sheet.
inline int EnemySheetColumn(int kind) { return (kind - 1) % 5; }
inline int EnemySheetRow(int kind) { return (kind - 1) / 5; }

// Where a boss starts.
enum class BossStart { Random, TopCentre, CentreColumn };

struct BossRow {
  const char* name;
  long hp;          // bosses 3 and 5: see BossStatistics
  int attack;       // likewise
  int experience;
  BossStart start;
  int moveDelay;
  bool shoots;
  int attackDelay;
  int shotPower;    // boss 5: its attack
  int shotInterval;
};

inline constexpr int kBossCount = 6;

// BossTable — bosses 0 to 5 (rows 3 and 5 hold 0 where BossStats computes the
// value).
extern const BossRow BossTable[kBossCount];

// Bosses 0 to 5; nullptr for any other number.
const BossRow* BossRowOf(int bossNo);

// The hero's statistics that the final boss is made from.
struct HeroBasis {
  long attack = 0;   // Kou
  long defence = 0;  // Bou
  long hpMax = 0;    // HpM
};

struct BossStatistics {
  long hp = 0;
  long attack = 0;
  long shotPower = 0;
};

// Hit points, attack and shot power of boss `bossNo` (0 to 5): the lizard
// (3) weakens with the mysterious power won at the quizzes (0 to 140), the
// final boss (5) grows from the hero's statistics.
BossStatistics BossStats(int bossNo, int quizPower, const HeroBasis& hero);

// Whether a w by h box at (x, y) overlaps the hero's start box in the centre
// of the field (touching edges count).
bool OverlapsHeroStart(double x, double y, double w = kSpriteSize, double h = kSpriteSize);

}  // namespace game
