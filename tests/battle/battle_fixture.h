// A headless desktop with the battle window loaded over a plain background,
// a fresh game state and statistics store, a recording audio backend and a
// scripted random source.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "../platform/fixture.h"
#include "battle/battle_f.h"
#include "battle/enemy_tables.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/headless/audio_log.h"
#include "platform/vb.h"
#include "program_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace battle_test {

inline constexpr plat::Color kGround = plat::Rgb(40, 80, 120);

// Battle slots filled by hand.
inline void PutEnemy(int slot, int kind, int x, int y) {
  game::G.EnemyAlive[slot] = -1;
  game::G.EnemyKind[slot] = static_cast<int16_t>(kind);
  game::G.EnemyX[slot] = static_cast<int16_t>(x);
  game::G.EnemyY[slot] = static_cast<int16_t>(y);
}
inline void PutHeroShot(int slot, int dir, int x, int y) {
  game::G.ShotDir[slot] = static_cast<uint8_t>(dir);
  game::G.ShotAge[slot] = 0;
  game::G.ShotX[slot] = static_cast<int16_t>(x);
  game::G.ShotY[slot] = static_cast<int16_t>(y);
}
inline void PutEnemyShot(int slot, int dir, int x, int y) {
  game::G.EnemyShotDir[slot] = static_cast<uint8_t>(dir);
  game::G.EnemyShotTick[slot] = 0;
  game::G.EnemyShotInterval[slot] = 1;
  game::G.EnemyShotPower[slot] = 1;
  game::G.EnemyShotX[slot] = static_cast<int16_t>(x);
  game::G.EnemyShotY[slot] = static_cast<int16_t>(y);
}

class BattleDesk : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    program_.SetUp();
    Fresh();
  }
  void TearDown() override {
    plat::InstallAudioBackend(nullptr);
    program_.TearDown();
    Headless::TearDown();
  }
  // Everything back to program start, with the battle window loaded hidden
  // over a plain background.
  void Fresh() {
    ResetProgramState();
    RegisterGameScenes();
    plat::InstallAudioBackend(&audio);
    randoms.clear();
    plat::SetRandomSource([this] {
      if (randoms.empty()) return fallback ? fallback() : 0.5;
      const double r = randoms.front();
      randoms.pop_front();
      return r;
    });
    game::BattleF().Load();
    Ground(kGround);
  }
  void Ground(plat::Color c) {
    plat::Image bg(game::kFieldW, game::kFieldH, c);
    game::BattleF().Main.surface.SetPicture(bg);
    game::BattleF().Hikei.surface.SetPicture(bg);
  }
  // Shows the battle window and lets its activation run (which enters the loop).
  void ShowBattle() {
    game::BattleF().Show();
    plat::Pump();
  }
  // Virtual time passes without anything running.
  void Pass(double seconds) { plat::Wait(seconds); }
  // The shown field.
  plat::Color At(int x, int y) const { return game::BattleF().Main.surface.Pixel(x, y); }

  program_test::FreshProgram program_;
  plat::headless::AudioLog audio;
  std::deque<double> randoms;  // numbers the generator gives next
  std::function<double()> fallback;  // then these (none: 0.5 each)
};

}  // namespace battle_test
