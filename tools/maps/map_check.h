// Proves the maps against the named cells and story rules of cells.json:
// sizes, digits at named cells, digits that may occur only at their cells,
// closed borders, cross-map pairs and reachability scenarios walked with
// each window's own passability rules.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "map_grid.h"

namespace maps {

struct Failure {
  std::string map;
  int cell = -1;  // -1 when the rule is about the whole map
  std::string rule;
  std::string Describe(int width) const;
};

using MapSet = std::map<std::string, MapGrid>;

// True when a hero may stand on the digit in this map (towns: a step from
// above may still be refused, see blocked_step_down).
bool Passable(const nlohmann::json& spec, int digit);

// Checks every map named in `rules` that `maps` holds; a map missing from
// `maps` is a failure.
std::vector<Failure> CheckAll(const nlohmann::json& rules, const MapSet& maps);

// Loads the built map files (name from the "file" field) from a folder.
bool LoadMapFiles(const nlohmann::json& rules, const std::string& folder, MapSet& out,
                  std::vector<Failure>& failures);
// Loads the readable sources (<map>.txt) from a folder.
bool LoadMapSources(const nlohmann::json& rules, const std::string& folder, MapSet& out,
                    std::vector<Failure>& failures);

}  // namespace maps
