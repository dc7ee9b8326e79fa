// A recording audio backend installed for one test, a temporary program
// folder, and the services' members of the game state as at program start.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/sound_module.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/headless/audio_log.h"
#include "platform/msgbox.h"
#include "program_fixture.h"
#include "state/game_state.h"

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.SetUp();
    folder_ = program_.Folder();
    plat::InstallAudioBackend(&log_);
    plat::SetMsgResponder([](const plat::MsgRecord&, plat::MsgAnswer& a) {
      a = plat::MsgAnswer::Ok;
      return true;
    });
  }
  void TearDown() override {
    plat::InstallAudioBackend(nullptr);
    program_.TearDown();
  }

  // Writes a file of the program folder and gives its full path.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = plat::files::PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Wav() { return std::string("RIFF\x24\0\0\0WAVEfmt ", 16); }

  plat::headless::AudioLog log_;
  // The message boxes shown so far.
  static const std::vector<plat::MsgRecord>& Boxes() { return plat::MsgLog(); }
  uint8_t& musicLoop_ = game::G.MusicLoop;
  int32_t& soundHandle_ = game::G.SoundHandle;
  int32_t& heroHurt_ = game::G.SndHeroHurt;
  int32_t& shot_ = game::G.SndShot;
  int32_t& enemyHit_ = game::G.SndEnemyHit;
  program_test::FreshProgram program_;
  std::filesystem::path folder_;
};
