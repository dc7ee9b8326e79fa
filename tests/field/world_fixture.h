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
#include "program_fixture.h"

namespace field_test {

class WorldFolder : public plat_test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    program_.SetUp();
    dir_ = program_.Folder();
  }
  void TearDown() override {
    program_.TearDown();
    Headless::TearDown();
  }
  // Grass everywhere unless set otherwise.
  static std::string Grass() { return std::string(game::kWorldWidth * game::kWorldHeight, '0'); }
  void PutWorld(const std::string& text) { ASSERT_TRUE(plat::files::WriteTaggedString(game::kWorldMapFile, text)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  program_test::FreshProgram program_;
  std::filesystem::path dir_;
};

}  // namespace field_test
