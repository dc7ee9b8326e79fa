// Which files of the game folder a new program folder gets: the maps, the
// music, the sounds and the help, never the saves or anything else.
#pragma once

#include <filesystem>
#include <string>

#include "frame/help.h"

namespace drive {

inline bool IsGameDataFile(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".mdt" || ext == ".mid" || ext == ".wav" || file.filename() == game::kHelpFileName;
}

}  // namespace drive
