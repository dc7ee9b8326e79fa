// A headless desktop with a program folder holding the game's own map
// files, the world map and town windows registered with the scene seam, a
// recording music player and named music pieces, for the town window tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../platform/fixture.h"
#include "battle/battle_f.h"
#include "field/main_f.h"
#include "field/mati_f.h"
#include "field/message_window.h"
#include "field/scene_view.h"
#include "field/town_table.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/headless/audio_log.h"
#include "program_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "state/scenes.h"

namespace field_test {

class TownFolder : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    program_.SetUp();
    dir_ = program_.Folder();
    for (const auto& e : std::filesystem::directory_iterator(PARVELIN_GAME_DIR))
      if (e.path().extension() == ".mdt") program_.CopyGameFile(e.path().filename().string());
    plat::InstallAudioBackend(&audio);
    game::G.MusicMap = "Map.mid";
    game::G.MusicTown = "Town.mid";
    game::G.MusicPalace = "Palace.mid";
    game::G.MusicOther1 = "Other1.mid";
    game::G.MusicBoss2 = "Boss2.mid";
    // The world map stands loaded and shown, as after a new game.
    game::G.WorldMap = std::string(30000, '0');
    game::MainF().Show();
    plat::Pump();
  }
  void TearDown() override {
    game::MatiF().Unload();
    game::MainF().Unload();
    game::BattleF().Unload();
    plat::InstallAudioBackend(nullptr);
    program_.TearDown();
    Headless::TearDown();
  }

  // Enters the town of a world cell and lets its activation draw it.
  void Enter(long worldCell) {
    game::G.WorldPos = static_cast<int16_t>(worldCell);
    game::EnterTown();
    plat::Pump();
  }
  // From the desert town through the middle palace door and up the stairs.
  void ClimbToUpperFloor() {
    Enter(23645);
    StepOnto(474, 524);
    StepOnto(564);
    ASSERT_EQ(game::G.TownNo, game::Town::PalaceUpper);
  }
  // One key: its key-down and its key press, with everything they run.
  void Key(int code, int shift = 0) {
    backend->Inject(KeyDown(code, shift));
    plat::Pump();
  }
  void Enter() { Key(plat::key::Enter); }
  void Char(char c) { Key(c >= 'a' && c <= 'z' ? c - 32 : c, c >= 'A' && c <= 'Z' ? plat::kShiftMask : 0); }

  static int Code(long cell) {
    return game::CellCode(game::G.TownMaps[game::G.TownNo], cell, game::G.TownMapWidth, game::G.TownMapHeight);
  }
  // The arrow key that steps from `from` to its neighbour `to`.
  static int ArrowTowards(long from, long to) {
    const long d = to - from, w = game::G.TownMapWidth;
    if (d == -1) return plat::key::Left;
    if (d == 1) return plat::key::Right;
    if (d == -w) return plat::key::Up;
    return plat::key::Down;
  }
  // Puts the hero on a neighbour of `cell` from which a step reaches it and
  // takes that step, with all that the cell then does (the neighbour given by `from`, else the first that
  // works, tried below, left, right and above).
  void StepOnto(long cell, long from = -1) {
    const long w = game::G.TownMapWidth;
    if (from < 0) {
      for (long n : {cell + w, cell - 1, cell + 1, cell - w}) {
        const int facing = n == cell + w ? 4 : n == cell - 1 ? 3 : n == cell + 1 ? 2 : 1;
        if (Code(n) >= 0 && game::TownStepAllowed(game::G.TownNo, Code(n), 1) &&
            game::TownStepAllowed(game::G.TownNo, Code(cell), facing)) {
          from = n;
          break;
        }
      }
    }
    ASSERT_GE(from, 0) << "no way onto cell " << cell;
    game::G.TownPos = static_cast<int16_t>(from);
    Key(ArrowTowards(from, cell));
  }
  // Faces `facing` (1 down, 2 left, 3 right, 4 up) at `cell` without a step.
  static void Stand(long cell, int facing) {
    game::G.TownPos = static_cast<int16_t>(cell);
    game::G.TownFacing = static_cast<uint8_t>(facing);
  }
  // The music piece last given to the player.
  std::string Piece() const {
    for (auto it = audio.Log().rbegin(); it != audio.Log().rend(); ++it)
      if (it->rfind("FileName ", 0) == 0) return it->substr(9);
    return {};
  }
  static const std::string& Last() { return game::LastMessageText(); }
  static bool Talking() { return game::IsSet(game::G.Talking); }

  plat::headless::AudioLog audio;
  program_test::FreshProgram program_;
  std::filesystem::path dir_;
};

}  // namespace field_test
