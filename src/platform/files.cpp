#include "platform/files.h"

#include <filesystem>

namespace plat::files {
namespace {

std::string ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

std::string& Folder() {
  static std::string folder = ExecutableFolder();
  return folder;
}

}  // namespace

void SetProgramFolder(const std::string& folder) { Folder() = folder; }
const std::string& ProgramFolder() { return Folder(); }
std::string PathOf(const std::string& fileName) {
  return (std::filesystem::path(Folder()) / fileName).string();
}

}  // namespace plat::files
