// mapcheck RULES.json (--files DIR | --sources DIR): proves every map against
// its named cells and story rules; prints each failure and exits 1 on any.
#include <cstdio>
#include <fstream>
#include <string>

#include "map_check.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::string(argv[2]) != "--files" && std::string(argv[2]) != "--sources")) {
    std::fprintf(stderr, "usage: mapcheck cells.json --files GAMEDIR | --sources SOURCEDIR\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  nlohmann::json rules;
  try {
    rules = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapcheck: %s: %s\n", argv[1], e.what());
    return 2;
  }
  maps::MapSet set;
  std::vector<maps::Failure> failures;
  if (std::string(argv[2]) == "--files")
    maps::LoadMapFiles(rules, argv[3], set, failures);
  else
    maps::LoadMapSources(rules, argv[3], set, failures);
  auto more = maps::CheckAll(rules, set);
  failures.insert(failures.end(), more.begin(), more.end());
  for (const auto& f : failures) {
    int w = rules.contains(f.map) ? rules[f.map]["width"].get<int>() : 0;
    std::printf("%s\n", f.Describe(w).c_str());
  }
  if (failures.empty()) std::printf("mapcheck: all %zu maps pass\n", set.size());
  return failures.empty() ? 0 : 1;
}
