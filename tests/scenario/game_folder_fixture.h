// The fixture of the tests that run the whole program through the driver: a
// fresh program (program_fixture.h) in a folder of its own that holds the
// game's data files and is the working folder while the test runs (the
// scripts name their dumps relative to it), with the headless audio log as
// the sound backend.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/driver.h"
#include "program_fixture.h"

namespace scenario {

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.SetUp();
    program_.CopyGameData();
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(program_.Folder());
    plat::InstallAudioBackend(&audio_);
  }
  void TearDown() override {
    plat::InstallAudioBackend(nullptr);
    plat::SetDumpHook(nullptr);
    std::filesystem::current_path(oldCwd_);
    program_.TearDown();
  }

  program_test::FreshProgram program_;
  std::filesystem::path oldCwd_;
  plat::headless::AudioLog audio_;
};

}  // namespace scenario
