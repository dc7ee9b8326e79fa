/*
 * Checks where plat::FindSoundFont looks and in what order. The fixture gives a test its own
 * folder, EnvVar sets or clears the two variables that steer the search, and small dummy files
 * play the sound fonts. The order is proved by removing the current winner and asking again.
 */
#include "platform/soundfont.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string because setenv may invalidate what getenv returned; had_ tells an unset
    // variable from an empty one.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~EnvVar() {
    if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class SoundFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.SetUp();
    dir_ = program_.Folder();
    // The program folder is a subfolder, so files directly in dir_ can be found only through the
    // variables.
    fs::create_directories(dir_ / "game");
    plat::files::SetProgramFolder((dir_ / "game").string());
  }
  void TearDown() override { program_.TearDown(); }
  std::string Touch(const fs::path& p) {
    std::ofstream(p) << "sf";
    return p.string();
  }
  program_test::FreshProgram program_;
  fs::path dir_;
};

TEST_F(SoundFontTest, TheSettingComesFirstThenTheProgramFolderThenSdlSoundFonts) {
  std::string setting = Touch(dir_ / "setting.sf2");
  std::string beside = Touch(dir_ / "game" / "soundfont.sf2");
  std::string sdl = Touch(dir_ / "sdl.sf2");
  std::string sdlList = (dir_ / "missing.sf2").string() + ";" + sdl;
  EnvVar s("PARVELIN_SOUNDFONT", setting.c_str());
  EnvVar l("SDL_SOUNDFONTS", sdlList.c_str());
  EXPECT_EQ(plat::FindSoundFont(), setting);
  fs::remove(setting);
  EXPECT_EQ(plat::FindSoundFont(), beside);
  fs::remove(beside);
  EXPECT_EQ(plat::FindSoundFont(), sdl) << "the missing first entry of SDL_SOUNDFONTS is skipped";
}

TEST_F(SoundFontTest, WithoutSettingsTheSystemSoundFontsEndTheList) {
  EnvVar s("PARVELIN_SOUNDFONT", nullptr);
  EnvVar l("SDL_SOUNDFONTS", nullptr);
  std::vector<std::string> list = plat::SoundFontCandidates();
  // ASSERT stops the test here, as the indexing below needs all four entries.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], plat::files::PathOf("soundfont.sf2"));
  EXPECT_EQ(list[1], "/usr/share/sounds/sf2/default-GM.sf2");
  EXPECT_EQ(list[3], "/usr/share/sounds/sf2/TimGM6mb.sf2");
}

TEST_F(SoundFontTest, ADirectoryIsNoSoundFont) {
  fs::create_directory(dir_ / "dir.sf2");
  EnvVar s("PARVELIN_SOUNDFONT", (dir_ / "dir.sf2").c_str());
  // Only inequality can be checked, since a system sound font may be found instead, depending on
  // the machine.
  EXPECT_NE(plat::FindSoundFont(), (dir_ / "dir.sf2").string());
}

}  // namespace
