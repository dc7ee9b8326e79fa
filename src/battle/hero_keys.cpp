/*
 * Turns key presses in the battle into a move of the hero or a new shot. A key-down moves and
 * turns the hero, pumps events, then checks hits and drops at the new position without waiting for
 * the battle loop. FireShot fills the first free slot of the shot arrays, which HeroShotPhase
 * later moves and frees.
 */
#include "battle/battle_keys.h"

#include <algorithm>

#include "battle/battle_end.h"
#include "battle/battle_geometry.h"
#include "battle/enemy_actions.h"
#include "battle/enemy_tables.h"
#include "frame/music_player.h"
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
constexpr int kDropSlots = 10;

}  // namespace

float LastFireKeyTime = 0;

void BattleKeyDown(int keyCode, int shift) {
  if (G.HeroState == 2 || IsSet(G.InputLocked) || IsSet(G.GameOver)) return;
  // The long step needs Shift alone; together with another modifier the step stays 5.
  const int step = shift == plat::kShiftMask ? 10 : 5;
  int x = G.HeroX, y = G.HeroY;
  uint8_t facing = 0;
  switch (keyCode) {
    case plat::key::Left: x -= step; facing = 2; break;
    case plat::key::Up: y -= step; facing = 4; break;
    case plat::key::Right: x += step; facing = 3; break;
    case plat::key::Down: y += step; facing = 1; break;
    default: break;
  }
  // Other keys skip the move but still run the checks below.
  if (facing != 0) {
    // A move onto an obstacle does nothing at all: no turn, no checks.
    if (HeroBoxHitsObstacle(x, y)) return;
    // The top-left corner stays within 0 to 377 across and 0 to 409 down, so a step from x = 374
    // to 384 ends at 377.
    G.HeroX = static_cast<int16_t>(std::clamp(x, 0, kFieldW - kSpriteSize));
    G.HeroY = static_cast<int16_t>(std::clamp(y, 0, kFieldH - kSpriteSize));
    G.HeroFacing = facing;
  }
  plat::Pump();
  HitChecksAtKey();
  PickUpDrops();
}

void FireShot() {
  if (plat::SecondsSince(LastFireKeyTime) < 0.1) return;
  const int slots = std::min<int>(G.MaxShots, 50);
  int q = 0;
  while (q < slots && G.ShotDir[q] != 0) ++q;
  // With every slot in flight the key makes no sound and does not restart the 0.1-second limit.
  if (q == slots) return;
  const float now = plat::Timer();
  LastFireKeyTime = now;
  SoundPlay(G.SndShot);
  G.ShotX[q] = static_cast<int16_t>(G.HeroX + 15);
  G.ShotY[q] = static_cast<int16_t>(G.HeroY + 15);
  // Before the first arrow key the hero counts as facing down.
  G.ShotDir[q] = G.HeroFacing >= 1 && G.HeroFacing <= 4 ? G.HeroFacing : 1;
  G.LastShotTime = now;
  // A power beyond 16 bits is a failing statement: the handler skips it.
  try {
    // Kou 80 at a readiness of 50 gives a power of 40. If the check fails, the slot keeps its
    // previous power and the shot still flies.
    G.ShotPower[q] = plat::CheckedInt16(
        plat::Int(static_cast<double>(Stats().Value(Stat::Kou)) * G.AttackReadiness / 100));
  } catch (const plat::VbError&) {
  }
  plat::Pump();
}

void HitChecksAtKey() {
  if (HeroSafe()) return;
  DiamondAura();
  ContactPhase();
  for (int s = 0; s < kEnemyShotSlots; ++s) {
    if (G.EnemyShotDir[s] == 0) continue;
    if (HeroBoxOverlaps(G.HeroX, G.HeroY, G.EnemyShotX[s], G.EnemyShotY[s], kShotSize, kShotSize)) {
      const int power = G.EnemyShotPower[s];
      // The slot is freed before HeroHit because that call pumps events, and a key handled
      // meanwhile could otherwise meet the same shot again.
      G.EnemyShotDir[s] = 0;
      G.EnemyShotTick[s] = 0;
      HeroHit(power);
    }
    plat::Pump();
  }
}

void PickUpDrops() {
  for (int k = 0; k < kDropSlots; ++k) {
    if (G.DropItem[k] == NoDrop) continue;
    if (!HeroBoxOverlaps(G.HeroX, G.HeroY, G.DropX[k], G.DropY[k], kSpriteSize, kSpriteSize)) continue;
    CollectDrop(k);
    PlayMusic(G.MusicBattle, 1);
    Zenmetusitaka();
  }
}

}  // namespace game
