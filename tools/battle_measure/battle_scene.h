// A battle set up the way the game starts one, from a stand-in field window,
// then filled to the brim for the measurements: nine enemies, fifty shots of
// each side, ten floating numbers, the panel and a message in the strip.
#pragma once

#include <sys/resource.h>

#include <string>

#include "battle/battle_f.h"
#include "battle/battle_setup.h"
#include "battle/enemy_tables.h"
#include "field/encounters.h"
#include "platform/forms.h"
#include "platform/vb.h"
#include "state/game_state.h"

namespace battle_measure {

// The window a battle is started from.
class FieldStandIn : public plat::Form {
 public:
  FieldStandIn()
      : Form("FieldStandIn", 400, 400, plat::FrameStyle::FixedDialog, "マップ画面"),
        Main(*this, "Main", 0, 0, 400, 400, plat::Rgb(0, 128, 0)) {}
  plat::PictureBox Main;
};

inline FieldStandIn& Field() {
  static FieldStandIn w;
  return w;
}

// Starts a random battle on the world tile `tile` (or in dungeon `dungeon`
// when it is 0 or more) through the game's own start.
inline void StartBattle(char tile, int dungeon = -1, int enemyLevel = 15) {
  using namespace game;
  BattleF().Load();  // as a new game does
  Field().Show();
  G.WorldMap = std::string(200 * 150, '0');
  G.WorldPos = 4606;
  G.WorldMap[4606] = tile;
  G.EnemyLevel = static_cast<uint8_t>(enemyLevel);
  G.MaxShots = 50;
  G.HeroFacing = 1;
  for (uint8_t& d : G.DropItem) d = NoDrop;
  G.InDungeon = dungeon >= 0 ? 1 : 0;
  G.DungeonNo = static_cast<uint8_t>(dungeon >= 0 ? dungeon : 0);
  G.EncounterSteps = 1;
  BattleStartSequence(dungeon >= 0 ? BattleStarter::Dungeon : BattleStarter::World, Field(), Field().Main.surface);
}

// Nine enemies, every shot slot of both sides, ten numbers and a message.
inline void FillBattle() {
  using namespace game;
  G.EnemyCount = 9;
  G.EnemyLevel = 15;
  SetUpEnemies();
  for (int s = 0; s < 50; ++s) {
    G.ShotDir[s] = static_cast<uint8_t>(1 + s % 4);
    G.ShotX[s] = static_cast<int16_t>((s * 71) % 400);
    G.ShotY[s] = static_cast<int16_t>(100 + (s * 29) % 330);
    G.EnemyShotDir[s] = static_cast<uint8_t>(1 + s % 8);
    G.EnemyShotX[s] = static_cast<int16_t>((s * 37 + 11) % 400);
    G.EnemyShotY[s] = static_cast<int16_t>(100 + (s * 53) % 330);
  }
}

// Keeps ten floating numbers alive (each lives seven frames).
inline void KeepNumbers() {
  using namespace game;
  for (int i = 0; i < 10; ++i) {
    if (G.PopupActive[i] != 0) continue;
    G.PopupActive[i] = -1;
    G.PopupValue[i] = 7 + 173 * i;
    G.PopupX[i] = 60 + 35 * i;
    G.PopupY[i] = 160 + 20 * (i % 4);
    G.PopupKind[i] = static_cast<int16_t>(i % 3);
    G.PopupFrame[i] = static_cast<uint8_t>(i % 7);
  }
}

// Six enemies spread over the field, tough enough to live through any spell
// (the spell measures).
inline void SpellTargets() {
  using namespace game;
  const int place[6][2] = {{40, 90}, {300, 90}, {190, 130}, {60, 330}, {320, 300}, {250, 204}};
  G.EnemyCount = 6;
  for (int k = 0; k < 6; ++k) {
    G.EnemyAlive[k] = -1;
    G.EnemyKind[k] = static_cast<int16_t>(1 + 2 * k);
    G.EnemyX[k] = static_cast<int16_t>(place[k][0]);
    G.EnemyY[k] = static_cast<int16_t>(place[k][1]);
    G.EnemyHp[k] = G.EnemyHpMax[k] = 32000;
    G.EnemyName[k] = "敵" + std::to_string(k);
  }
}

// The CPU time the process has used, user and system, in seconds.
inline double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace battle_measure
