// The test-side player's map sense: shortest routes over a map's passable
// cells, read from the built map files (or the game's live map string) and
// the passability rules of data/maps/cells.json, and a walker that follows
// such a route on the world map with arrow keys, fighting the random battles
// on the way with the battle autopilot and finding its way again afterwards.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "autopilot.h"
#include "field/main_f.h"
#include "map_check.h"
#include "platform/events.h"
#include "state/game_state.h"

namespace scenario {

// A map's rules and its cells as the built file holds them.
class MapRoutes {
 public:
  // name: the map's key in cells.json ("mainmap", "mati1", "dang1", ...).
  explicit MapRoutes(const std::string& name) {
    std::ifstream in(std::string(PARVELIN_SOURCE_DIR) + "/data/maps/cells.json");
    const nlohmann::json rules = nlohmann::json::parse(in);
    spec_ = rules.at(name);
    nlohmann::json one = nlohmann::json::object();
    one[name] = spec_;
    maps::MapSet set;
    std::vector<maps::Failure> failures;
    maps::LoadMapFiles(one, PARVELIN_GAME_DIR, set, failures);
    grid_ = set[name];
    if (blocked_down_.empty() && spec_.contains("blocked_step_down"))
      for (int d : spec_["blocked_step_down"]) blocked_down_.insert(d);
  }

  const maps::MapGrid& Grid() const { return grid_; }
  int Width() const { return grid_.width; }

  // The arrow keys of a shortest walk from `from` to `to` over `cells` (the
  // game's live map string; the file's when empty), stepping only on
  // passable cells and never into `avoid`; `to` itself may be any cell (a
  // door, a person). Empty when there is no way.
  std::vector<int> Route(int from, int to, const std::string& cells = "", const std::set<int>& avoid = {}) const {
    const std::string& map = cells.empty() ? grid_.cells : cells;
    const int w = grid_.width, h = grid_.height, n = w * h;
    if (from < 0 || from >= n || to < 0 || to >= n || static_cast<int>(map.size()) < n) return {};
    std::vector<int> came(static_cast<size_t>(n), -1);
    std::deque<int> queue{from};
    came[static_cast<size_t>(from)] = from;
    struct Dir {
      int key, dx, dy;
    };
    const Dir dirs[4] = {{plat::key::Down, 0, 1}, {plat::key::Left, -1, 0}, {plat::key::Right, 1, 0}, {plat::key::Up, 0, -1}};
    while (!queue.empty() && came[static_cast<size_t>(to)] < 0) {
      const int c = queue.front();
      queue.pop_front();
      for (const Dir& d : dirs) {
        const int x = c % w + d.dx, y = c / w + d.dy;
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const int next = y * w + x;
        if (came[static_cast<size_t>(next)] >= 0 || avoid.count(next)) continue;
        const int digit = map[static_cast<size_t>(next)] - '0';
        if (next != to && !maps::Passable(spec_, digit)) continue;
        if (d.dy == 1 && blocked_down_.count(digit)) continue;
        came[static_cast<size_t>(next)] = c;
        queue.push_back(next);
      }
    }
    if (came[static_cast<size_t>(to)] < 0) return {};
    std::vector<int> keys;
    for (int c = to; c != from; c = came[static_cast<size_t>(c)]) {
      const int p = came[static_cast<size_t>(c)];
      keys.push_back(c == p + w ? plat::key::Down : c == p - w ? plat::key::Up : c == p + 1 ? plat::key::Right : plat::key::Left);
    }
    std::reverse(keys.begin(), keys.end());
    return keys;
  }

 private:
  nlohmann::json spec_;
  maps::MapGrid grid_;
  std::set<int> blocked_down_;
};

// Walks the world map to a cell along a shortest route over the live map,
// one arrow key whenever the world window takes one, and plays the battles
// met on the way; after each battle the route is found again from where the
// hero stands. The driver's pilot hook: acts, returns when to act next.
class WorldWalker {
 public:
  explicit WorldWalker(int target) : routes_("mainmap"), target_(target), fights_(nullptr, "", 0) {}

  double operator()(plat::HeadlessBackend& b, double nowMs) {
    using pilot_detail::FormNamed;
    const plat::Form* battle = FormNamed("BattleF");
    if (battle && battle->Visible()) {
      if (!inBattle_) ++battles_;
      inBattle_ = true;
      fights_.Play(b, nowMs);
      return nowMs + BattlePilot::kStepMs;
    }
    inBattle_ = false;
    const plat::Form* map = FormNamed("MainF");
    if (!map || !map->Visible() || !map->Active() || game::MainF().Moving || game::G.BattleStarting) return nowMs + 5;
    if (game::G.WorldPos == target_) return nowMs + 50;
    const std::vector<int> keys = routes_.Route(game::G.WorldPos, target_, game::G.WorldMap);
    if (keys.empty()) {
      lost_ = true;
      return nowMs + 100;
    }
    pilot_detail::Press(b, keys.front());
    ++steps_;
    return nowMs + 5;
  }

  int Battles() const { return battles_; }
  int Steps() const { return steps_; }
  bool Lost() const { return lost_; }  // no way was found once

 private:
  MapRoutes routes_;
  int target_;
  BattlePilot fights_;
  bool inBattle_ = false;
  int battles_ = 0, steps_ = 0;
  bool lost_ = false;
};

}  // namespace scenario
