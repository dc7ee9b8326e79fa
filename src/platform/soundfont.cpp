/*
 * Builds the candidate paths afresh on each call, without touching the disk, then probes them in
 * order until one fits.
 */
#include "platform/soundfont.h"

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

namespace plat {

std::vector<std::string> SoundFontCandidates() {
  std::vector<std::string> list;
  if (const char* s = std::getenv("PARVELIN_SOUNDFONT"); s && *s) list.emplace_back(s);
  list.push_back(files::PathOf("soundfont.sf2"));
  if (const char* s = std::getenv("SDL_SOUNDFONTS"); s && *s) {
    std::string all = s;
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find(';', start);
      if (end == std::string::npos) end = all.size();
      // Empty entries are skipped: "a;;b" gives "a", nothing at start 2, then "b"; start becomes
      // 5, past size 4, and the loop ends.
      if (end > start) list.push_back(all.substr(start, end - start));
      start = end + 1;
    }
  }
  for (const char* name : {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"})
    list.push_back(std::string("/usr/share/sounds/sf2/") + name);
  return list;
}

std::string FindSoundFont() {
  for (const std::string& path : SoundFontCandidates()) {
    // With ec, a path that cannot be examined counts as no match instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return "";
}

}  // namespace plat
