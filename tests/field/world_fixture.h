// A headless desktop with a program folder of its own for the world map
// tests, and a world map made to order.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../platform/fixture.h"
#include "field/world_map.h"
#include "platform/files.h"

namespace field_test {

class WorldFolder : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("parvelin_world_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_ = plat::files::ProgramFolder();
    plat::files::SetProgramFolder(dir_.string());
  }
  void TearDown() override {
    plat::files::SetProgramFolder(old_);
    std::filesystem::remove_all(dir_);
    Headless::TearDown();
  }
  // Grass everywhere unless set otherwise.
  static std::string Grass() { return std::string(game::kWorldWidth * game::kWorldHeight, '0'); }
  void PutWorld(const std::string& text) { ASSERT_TRUE(plat::files::WriteTaggedString(game::kWorldMapFile, text)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  std::filesystem::path dir_;
  std::string old_;
};

}  // namespace field_test
