// Fuzz target for the map file reader: any bytes in place of the world map
// file read as the text the tagged string holds, the patches of a load keep
// the text's length, and the standing test of every cell the hero could be
// loaded on answers without reading past the text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "field/map_file.h"
#include "field/world_map.h"
#include "platform/files.h"
#include "state/game_state.h"

namespace {

// One program folder for the whole run.
void UseFolder() {
  static const bool once = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("parvelin_map_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    plat::files::SetProgramFolder(dir.string());
    return true;
  }();
  (void)once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFolder();
  {
    std::ofstream out(plat::files::PathOf(game::kWorldMapFile), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  game::G.WorldMap = game::ReadMapFile(game::kWorldMapFile);
  if (game::G.WorldMap != plat::files::DecodeTaggedString(data, size)) std::abort();
  const size_t length = game::G.WorldMap.size();
  game::G.StoryFlags[1] = size > 0 && (data[0] & 1) ? -1 : 0;
  game::G.StoryFlags[6] = size > 0 && (data[0] & 2) ? -1 : 0;
  for (long cell : {-1L, 0L, 4426L, 4606L, 25047L, 25716L, 29999L, 30000L, static_cast<long>(length)})
    (void)game::WorldCellStandable(cell, true);
  game::ApplyWorldPatches(true);
  if (game::G.WorldMap.size() != length) std::abort();
  return 0;
}
