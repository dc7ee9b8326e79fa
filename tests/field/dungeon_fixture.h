// The dungeon window on the headless desktop: a program folder holding the
// game's own dungeon maps, recording audio, a fixed random number, and keys
// typed into whatever window is active.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_f.h"
#include "state/hero_stats.h"
#include "field/dang_f.h"
#include "field/enter_dungeon.h"
#include "field/field_views.h"
#include "field/main_f.h"
#include "field/mati_f.h"
#include "field/message_window.h"
#include "field/scene_view.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/headless/audio_log.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"
#include "state/scenes.h"
#include "world_fixture.h"

namespace field_test {

class DungeonTest : public WorldFolder {
 protected:
  void SetUp() override {
    WorldFolder::SetUp();
    plat::InstallAudioBackend(&audio_);
    plat::SetRandomSource([this] {
      if (random >= 0) return random;
      seed_ = (seed_ * 9301 + 49297) % 233280;
      return seed_ / 233280.0;
    });
    game::G = game::GameState{};
    game::Stats() = game::HeroStats{};
    game::ResetScenes();
    game::ResetLastMessageText();
    game::G.MusicMap = "map.mid";
    game::G.MusicTown = "town.mid";
    game::G.MusicDungeon1 = "dungeon1.mid";
    game::G.MusicDungeon2 = "dungeon2.mid";
    game::G.MusicDungeon3 = "dungeon3.mid";
    game::G.MusicBoss1 = "boss1.mid";
    game::G.MusicVictory = "victory.mid";
    game::G.MusicOther2 = "other2.mid";
    game::G.MusicBattle = "battle.mid";
    for (uint8_t& d : game::G.DropItem) d = game::NoDrop;
    for (const char* name : {"dang1.mdt", "dang2.mdt", "dang3b1.mdt", "dang3b2.mdt", "dang3b3.mdt", "dang4.mdt",
                             "dang5m1.mdt", "dang5m2.mdt", "mainmap.mdt", "mati1.mdt", "sbmachi.mdt"})
      std::filesystem::copy_file(std::filesystem::path(PARVELIN_GAME_DIR) / name, dir_ / name);
    game::RegisterScene(game::Scene::Dungeon, game::DangF());
    game::RegisterScene(game::Scene::WorldMap, game::MainF());
    game::RegisterScene(game::Scene::Town, game::MatiF());
    // The world map is loaded (a new game) before any dungeon is entered.
    game::MainF().Load();
    plat::Pump();
    game::MainF().Hide();
    plat::Pump();
    audio_.ClearLog();
  }
  void TearDown() override {
    game::DangF().Unload();
    game::MatiF().Unload();
    game::MainF().Unload();
    game::BattleF().Unload();
    game::ResetScenes();
    plat::SetRandomSource(nullptr);
    plat::InstallAudioBackend(nullptr);
    plat::SetStepHook(nullptr);
    game::Stats() = game::HeroStats{};
    game::G = game::GameState{};
    WorldFolder::TearDown();
  }

  // Enters the dungeon of a world cell the way the world map's keys do, and
  // lets the activation draw.
  void EnterAt(long worldPos) {
    game::G.WorldPos = static_cast<int16_t>(worldPos);
    game::EnterDungeon();
    plat::Pump();
  }
  // Down the First Town's well.
  void EnterWell() {
    game::G.ViaPassage = game::kTrue;
    game::G.WellFloor = 1;
    game::G.WellFromAbove = game::kTrue;
    EnterAt(4426);
  }
  // Down the well and straight on to floor `floor` (1 to 3), arriving as by
  // the stairs down, with the view drawn.
  void EnterWellFloor(int floor) {
    EnterWell();
    game::G.WellFloor = static_cast<uint8_t>(floor);
    game::G.ViaPassage = game::kTrue;
    game::G.WellFromAbove = game::kTrue;
    game::EnterDungeon();
    game::DangF().DrawDungeonView();
  }
  // Takes the well's stairs down one floor, from floor 1 (at 1949) or floor 2
  // (at 1829), the way the arrow key does.
  void WellStairsDown() {
    const int floor = game::G.WellFloor;
    ASSERT_TRUE(floor == 1 || floor == 2) << "on floor " << floor;
    Stand(floor == 1 ? 1949 : 1829, 1);
    Key(plat::key::Down);
    ASSERT_EQ(game::G.WellFloor, floor + 1);
  }
  // A key down (and its key press) handled by the active window.
  void Key(int code, int shift = 0) {
    backend->Inject(KeyDown(code, shift));
    plat::Pump();
  }
  void Enter() { Key(plat::key::Enter); }
  void Digit(int d) { Key(plat::key::Digit0 + d); }
  // Puts the hero on a cell with a facing and draws the view there.
  void Stand(long cell, int facing) {
    game::G.DungeonPos = static_cast<int16_t>(cell);
    game::G.DungeonFacing = static_cast<uint8_t>(facing);
    game::DangF().DrawDungeonView();
  }
  // The digit of a cell in the map the hero is in (slot by DungeonNo).
  static char Cell(long cell) { return game::G.DungeonMaps[game::DungeonMapSlot()][static_cast<size_t>(cell)]; }
  static char CellOf(int slot, long cell) { return game::G.DungeonMaps[slot][static_cast<size_t>(cell)]; }

  // The music pieces started, in order.
  std::vector<std::string> Pieces() const {
    std::vector<std::string> out;
    for (const std::string& line : audio_.Log())
      if (line.rfind("FileName ", 0) == 0) out.push_back(line.substr(9));
    return out;
  }
  std::string LastPiece() const {
    const auto p = Pieces();
    return p.empty() ? std::string() : p.back();
  }

  plat::headless::AudioLog audio_;
  // The random number every draw gives; below 0, a spread sequence instead.
  double random = -1;
  long seed_ = 1;
};

}  // namespace field_test
