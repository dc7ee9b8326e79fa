// parvelin-drive --folder DIR SCRIPT: runs the program headless from a script
// (a file, or "-" for standard input) with DIR as its program folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "app/program_state.h"
#include "app/register_game.h"
#include "data_files.h"
#include "game_dump.h"
#include "game_set.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/driver.h"
#include "platform/program.h"
#include "platform/text.h"

namespace fs = std::filesystem;

// In sanitized builds: the leaks inside system libraries are not ours (the
// same list as the tests use), so a clean run exits with its own code.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libSDL2\nleak:libfluidsynth\nleak:libdbus\nleak:libX11\nleak:libharfbuzz\n";
}

namespace {

int Usage() {
  std::fprintf(stderr, "usage: parvelin-drive --folder DIR SCRIPT   (SCRIPT may be - for standard input)\n");
  return 64;
}

// Copies the game folder's data files that DIR lacks (never its saves).
void CopyMissingData(const fs::path& gameFolder, const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(gameFolder, ec)) {
    if (!e.is_regular_file() || !drive::IsGameDataFile(e.path())) continue;
    const fs::path to = dir / e.path().filename();
    if (!fs::exists(to)) fs::copy_file(e.path(), to, ec);
  }
}

}  // namespace

int main(int argc, char** argv) {
  plat::text::ResolveFacesAhead();  // while the folder and the script are read
  DecodeStartUpPicturesAhead();
  std::string folder, script;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--folder" && i + 1 < argc) folder = argv[++i];
    else if (script.empty()) script = a;
    else return Usage();
  }
  if (folder.empty() || script.empty()) return Usage();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder)) {
    std::fprintf(stderr, "parvelin-drive: %s is not a folder\n", folder.c_str());
    return 64;
  }
  CopyMissingData(fs::read_symlink("/proc/self/exe", ec).parent_path(), folder);
  plat::files::SetProgramFolder(fs::absolute(folder).string());

  plat::Driver driver;
  std::string error;
  bool parsed = false;
  if (script == "-") {
    parsed = driver.Parse(std::cin, error);
  } else {
    std::ifstream in(script);
    if (!in) {
      std::fprintf(stderr, "parvelin-drive: cannot read %s\n", script.c_str());
      return 64;
    }
    parsed = driver.Parse(in, error);
  }
  if (!parsed) {
    std::fprintf(stderr, "parvelin-drive: %s\n", error.c_str());
    return 64;
  }
  // The music player and the sound library record what they are told.
  plat::headless::AudioLog audio;
  plat::InstallAudioBackend(&audio);
  ResetProgramState();
  RegisterGame();
  plat::SetDumpHook([&audio] { return drive::GameDump(&audio); });
  plat::SetSetHook(drive::GameSet);
  const int code = driver.Run(plat::ProgramEntry());
  plat::InstallAudioBackend(nullptr);
  std::fprintf(stderr, "parvelin-drive: %s\n", driver.message.c_str());
  return code;
}
