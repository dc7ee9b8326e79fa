// A fresh program for each test: the whole program state reset as at program
// start (ResetProgramState) before and after the test, the game's scene
// windows and start-up hooks registered, and a program folder of the test's
// own, empty or with the built game folder's data files, removed afterwards.
// Every test that touches the game's windows, state or files uses it, so the
// test program passes in one process in any order.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/program_state.h"
#include "app/register_game.h"
#include "data_files.h"
#include "platform/files.h"

namespace program_test {

class FreshProgram {
 public:
  void SetUp() {
    ResetProgramState();
    RegisterGameScenes();
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(t ? t->test_suite_name() : "none") + "." + (t ? t->name() : "none");
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / ("parvelin-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_ = plat::files::ProgramFolder();
    plat::files::SetProgramFolder(dir_.string());
  }
  void TearDown() {
    ResetProgramState();
    plat::files::SetProgramFolder(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The program folder of the test.
  const std::filesystem::path& Folder() const { return dir_; }
  // Copies one file of the built game folder into the program folder.
  void CopyGameFile(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(PARVELIN_GAME_DIR) / name, dir_ / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Copies the data files of the built game folder (maps, music, sounds,
  // help; never the programs or saves left there).
  void CopyGameData() const {
    for (const auto& e : std::filesystem::directory_iterator(PARVELIN_GAME_DIR)) {
      if (!e.is_regular_file() || !drive::IsGameDataFile(e.path())) continue;
      std::filesystem::copy_file(e.path(), dir_ / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

 private:
  std::filesystem::path dir_;
  std::string old_;
};

// FreshProgram as a fixture of its own.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { program.SetUp(); }
  void TearDown() override { program.TearDown(); }
  FreshProgram program;
};

}  // namespace program_test
