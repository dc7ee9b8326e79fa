// The encounter countdown and the one protocol by which the world map, the
// dungeons and the two boss scripts turn their scene into a battle.
#include "field/encounters.h"

#include "battle/battle_f.h"
#include "battle/battle_setup.h"
#include "frame/music_player.h"
#include "frame/sound_module.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/present.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {
namespace {

bool IsRandom(BattleStarter s) { return s == BattleStarter::World || s == BattleStarter::Dungeon; }

// The boss of a dungeon's boss script, by DungeonNo.
uint8_t DungeonBossNo(uint8_t dungeonNo) {
  switch (dungeonNo) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 5: return 3;
    default: return 4;  // the magma layers 6 and 7
  }
}

// Once the count has gone below 0 it is rolled anew for where the hero is.
void RerollIfSpent(BattleStarter starter) {
  if (G.EncounterSteps >= 0) return;
  const EncounterRoll roll = EncounterRerollFor(starter == BattleStarter::Dungeon ? 1 : 0, G.DungeonNo);
  G.EncounterSteps = plat::CheckedInt16(plat::Int(plat::Rnd() * roll.span + roll.base));
}

// The count stops at its largest 16-bit value and the enemy level at the
// largest byte: a long game plays on at the top level instead of overflowing.
void CountRandomBattle() {
  if (G.BattleCount >= kMaxBattleCount) return;
  ++G.BattleCount;
  if (G.BattleCount % 12 == 0 && G.EnemyLevel < kMaxEnemyLevel) ++G.EnemyLevel;
}

char TileUnderHero() {
  const int pos = G.WorldPos;
  if (pos < 0 || static_cast<size_t>(pos) >= G.WorldMap.size()) return '\0';
  return G.WorldMap[static_cast<size_t>(pos)];
}

}  // namespace

EncounterRoll EncounterRerollFor(uint8_t inDungeon, uint8_t dungeonNo) {
  if (inDungeon != 1) return {10, 30};
  switch (dungeonNo) {
    case 1: return {60, 20};
    case 6:
    case 7: return {50, 20};
    default: return {30, 30};  // the forest, the well, the face woods
  }
}

BattleGround BattleGroundFor(BattleStarter starter, char worldTile, uint8_t dungeonNo) {
  switch (starter) {
    case BattleStarter::World:
      switch (worldTile) {
        case '0': return {1, 0};
        case '3': return {2, 1};
        case '4': return {3, 2};
        case '5': return {4, 3};
        default: return {0, 0};
      }
    case BattleStarter::Dungeon:
    case BattleStarter::DungeonBoss: {
      BattleGround g{0, 0};
      switch (dungeonNo) {
        case 0: g = {5, 0}; break;
        case 1: g = {6, 0}; break;
        case 2: g = {7, 0}; break;
        case 5: g = {8, 1}; break;
        case 6:
        case 7: g = {9, 1}; break;
        default: break;
      }
      if (starter == BattleStarter::DungeonBoss) g.terrain = 0;
      return g;
    }
    case BattleStarter::TownBoss:
      return {10, 0};
  }
  return {0, 0};
}

void CurtainWipe(plat::Surface& view) {
  const double w = view.Width(), h = view.Height();
  view.drawMode = plat::MixMode::Merge;
  // Each pair of boxes is one picture, paced to the display (about 0.75 s in
  // all); no events are pumped meanwhile.
  plat::FrameLoop paced;
  for (int i = 1; i <= 45; ++i) {
    const int c = static_cast<int>(plat::RoundHalfEven(200 + 1.2222222 * i));
    const int b = static_cast<int>(plat::RoundHalfEven(5.6666665 * i));
    const plat::Color colour = plat::Rgb(c, c, b);
    view.FilledBox(w / 2, 0, w / 2 + i * w / 90, h, colour);
    view.FilledBox(w / 2, 0, w / 2 - i * w / 90, h, colour);
    plat::PresentPaced();
  }
  view.drawMode = plat::MixMode::Copy;
}

void BattleStartSequence(BattleStarter starter, plat::Form& fieldWindow, plat::Surface& fieldView) {
  const bool random = IsRandom(starter);
  if (random) {
    const int16_t old = G.EncounterSteps;
    G.EncounterSteps = plat::CheckedInt16(old - 1.0);
    if (old != 1) {
      RerollIfSpent(starter);
      return;
    }
  }
  G.BattleStarting = kTrue;

  const BattleGround ground = BattleGroundFor(starter, TileUnderHero(), G.DungeonNo);
  if (ground.background != 0) {
    SetBattleBackground(ground.background);
    G.BattleTerrain = static_cast<uint8_t>(ground.terrain);
  }

  if (!random) {
    G.BossNo = starter == BattleStarter::TownBoss ? 5 : DungeonBossNo(G.DungeonNo);
    if (starter == BattleStarter::DungeonBoss && G.BossNo <= 3) PlayMusic(G.MusicBoss1, 1);
    SoundRebind(BattleWindowHandle());
  }

  plat::Pump();
  if (!random) plat::Wait(2);

  CurtainWipe(fieldView);

  const BattleFWindow& battle = BattleF();
  const int fw = battle.Main.surface.Width(), fh = battle.Main.surface.Height();
  G.HeroX = static_cast<int16_t>(plat::Int(fw / 2.0 - 20));
  G.HeroY = static_cast<int16_t>(plat::Int(fh / 2.0 - 20));
  if (starter == BattleStarter::DungeonBoss && G.BossNo == Boss::CursedDiamond) G.HeroY = static_cast<int16_t>(fh - 40);

  if (random) {
    const double spread = starter == BattleStarter::World ? 6.99999 : 4.99999;
    const double least = starter == BattleStarter::World ? 3 : 5;
    G.EnemyCount = plat::CheckedByte(plat::Int(spread * plat::Rnd() + least));
    SetUpEnemies();
    CountRandomBattle();
  } else {
    SetUpBoss();
  }

  for (uint8_t& dir : G.EnemyShotDir) dir = 0;

  BattleF().Show();

  if (starter == BattleStarter::TownBoss) {
    // The final battle has no obstacle to draw or to block.
    G.ObstacleCount = 0;
    for (int16_t& kind : G.ObstacleKind) kind = 0;
  } else {
    PlaceBattleObstacles();
  }

  if (random) {
    PlayMusic(G.MusicBattle, 1);
    SoundRebind(BattleWindowHandle());
  }

  G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 255;
  BattleF().Timer1.SetEnabled(true);
  fieldWindow.Hide();
  G.InputLocked = 0;
  G.BattleStarting = 0;
  if (random) RerollIfSpent(starter);
}

}  // namespace game
