// A battle on the headless desktop: virtual clock, recording audio, the game
// state of a fresh program, the hero's statistics set by the test, the battle
// window shown, and a random source the test can feed.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../platform/fixture.h"
#include "battle/battle_f.h"
#include "battle/battle_keys.h"
#include "battle/level_up.h"
#include "field/main_f.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/headless.h"
#include "platform/msgbox.h"
#include "platform/vb.h"
#include "program_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/level_table.h"

namespace game::testing {

// Plays back the numbers given, then `fallback` for ever.
class Randoms {
 public:
  void Queue(std::vector<double> numbers) { numbers_.insert(numbers_.end(), numbers.begin(), numbers.end()); }
  double Next() {
    ++drawn_;
    if (numbers_.empty()) return fallback;
    const double r = numbers_.front();
    numbers_.pop_front();
    return r;
  }
  bool Used() const { return numbers_.empty(); }
  int drawn_ = 0;
  double fallback = 0.5;

 private:
  std::deque<double> numbers_;
};

struct Hero {
  long hp = 100, hpM = 100, lv = 1, kou = 10, bou = 0, sc = 0;
};

class BattleTest : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    program_.SetUp();
    plat::InstallAudioBackend(&audio_);
    plat::SetRandomSource([this] { return random_.Next(); });
    G.MusicBattle = "battle.mid";
    G.MusicItem = "item.mid";
    G.MusicVictory = "victory.mid";
    G.MusicLevelUp = "levelup.mid";
    G.MusicLearned = "learned.mid";
    G.MusicGameOver = "gameover.mid";
    G.MusicMap = "map.mid";
    G.MusicEnding = "ending.mid";
    G.MusicDungeon1 = "dungeon1.mid";
    G.MusicDungeon2 = "dungeon2.mid";
    G.MusicDungeon3 = "dungeon3.mid";
    G.SndHeroHurt = 11;
    G.SndShot = 12;
    G.SndEnemyHit = 13;
    G.MaxShots = 1;
    G.HeroFacing = 1;
    G.HeroX = 188;  // the battle's start
    G.HeroY = 204;
    G.HeroState = 1;
    for (uint8_t& d : G.DropItem) d = NoDrop;
    SetHero(Hero{});
    WireLevelUp();
    BattleF().Show();
    plat::Pump();
    G.LastHurtTime = plat::Timer() - 10;
    audio_.ClearLog();
  }
  void TearDown() override {
    plat::InstallAudioBackend(nullptr);
    program_.TearDown();
    Headless::TearDown();
  }

  // The world map window loaded the way a new game loads it (in the test's
  // own program folder, over an empty map), then hidden again with the
  // battle's state as the test set it.
  void LoadWorldMap() {
    const GameState before = G;
    MainF().Load();
    MainF().Hide();
    plat::Pump();
    const std::string worldMap = G.WorldMap;
    G = before;
    G.WorldMap = worldMap;
    audio_.ClearLog();
  }

  // The statistics written the way a load writes them: no level-ups.
  static void SetHero(const Hero& h) {
    HeroStats& s = Stats();
    G.LoadingGame = kTrue;
    s.SetValue(Stat::HpM, h.hpM);
    s.SetValue(Stat::Hp, h.hp);
    s.SetValue(Stat::MpM, 0);
    s.SetValue(Stat::Mp, 0);
    s.SetValue(Stat::Lv, h.lv);
    s.SetValue(Stat::ScM, NextScM(static_cast<int>(h.lv)));
    s.SetValue(Stat::Sc, h.sc);
    s.SetValue(Stat::Kou, h.kou);
    s.SetValue(Stat::Bou, h.bou);
    G.LoadingGame = 0;
  }
  static long Value(Stat s) { return Stats().Value(s); }

  // An ordinary enemy of `kind` in `slot`, alive, at (x, y).
  static void Enemy(int slot, int kind, int x, int y, long hp = 50, int attack = 5, int exp = 3) {
    G.EnemyCount = static_cast<uint8_t>(std::max<int>(G.EnemyCount, slot + 1));
    G.EnemyKind[slot] = static_cast<int16_t>(kind);
    G.EnemyX[slot] = static_cast<int16_t>(x);
    G.EnemyY[slot] = static_cast<int16_t>(y);
    G.EnemyAlive[slot] = kTrue;
    G.EnemyHp[slot] = static_cast<int32_t>(hp);
    G.EnemyHpMax[slot] = static_cast<int32_t>(hp);
    G.EnemyAttack[slot] = static_cast<int16_t>(attack);
    G.EnemyExp[slot] = static_cast<int16_t>(exp);
    G.EnemyName[slot] = "敵" + std::to_string(slot);
  }
  static void Obstacle(int slot, int x, int y) {
    G.ObstacleCount = static_cast<uint8_t>(std::max<int>(G.ObstacleCount, slot + 1));
    G.ObstacleX[slot] = static_cast<int16_t>(x);
    G.ObstacleY[slot] = static_cast<int16_t>(y);
    G.ObstacleW[slot] = G.ObstacleH[slot] = 40;
    G.ObstacleKind[slot] = 1;
  }

  double NowMs() const { return backend->NowMs(); }

  // The music pieces started, in order ("FileName" lines of the log).
  std::vector<std::string> Pieces() const {
    std::vector<std::string> out;
    for (const std::string& line : audio_.Log())
      if (line.rfind("FileName ", 0) == 0) out.push_back(line.substr(9));
    return out;
  }
  // How often a sound buffer was played.
  int Plays(int32_t buffer) const {
    return static_cast<int>(std::count(audio_.Log().begin(), audio_.Log().end(),
                                       "PlayBuffer " + std::to_string(buffer)));
  }

  plat::headless::AudioLog audio_;
  Randoms random_;
  program_test::FreshProgram program_;
};

}  // namespace game::testing
