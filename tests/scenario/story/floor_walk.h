// Walking a dungeon floor as a careful player does: a shortest route over
// the floor's live map that keeps off the cells a step would trigger on the
// way (chests, exits and stairs, trap floors) unless one of them is the goal,
// and that knows where the well's warp floors carry the hero. One arrow key
// at a time; every battle met on the way is fought and the route found again
// from where the hero then stands.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "field/dang_f.h"
#include "field/field_views.h"
#include "platform/events.h"
#include "state/game_state.h"
#include "story_player.h"

namespace story {

// A floor's rules from data/maps/cells.json: which digits can be walked on
// and, for the well's third floor, where each warp floor leads.
class FloorRules {
 public:
  explicit FloorRules(const std::string& mapName) {
    std::ifstream in(std::string(PARVELIN_SOURCE_DIR) + "/data/maps/cells.json");
    const nlohmann::json all = nlohmann::json::parse(in);
    const nlohmann::json& spec = all.at(mapName);
    for (int d : spec.at("passable")) passable_.insert(d);
    if (spec.contains("warps")) {
      const nlohmann::json& w = spec["warps"];
      for (const auto& [from, to] : w.at("group1").items()) group1_.push_back({std::stoi(from), to.get<int>(), 0});
      for (const auto& [from, to] : w.at("group2").items()) group2_.push_back({std::stoi(from), to.get<int>(), 0});
      for (const auto& [from, to] : w.at("group3_set_else").items())
        group3_.push_back({std::stoi(from), to.at(1).get<int>(), to.at(0).get<int>()});
    }
  }

  bool Passable(char digit) const { return passable_.count(digit - '0') > 0; }
  bool HasWarps() const { return !group1_.empty(); }

  // Where a move onto `cell` ends, and the warp switch after it: the groups
  // are looked up in their order, each on the cell the one before left.
  int Warp(int cell, bool& mark) const {
    for (const Jump& j : group1_)
      if (j.from == cell) {
        cell = j.to;
        mark = false;
        break;
      }
    for (const Jump& j : group2_)
      if (j.from == cell) {
        cell = j.to;
        mark = true;
        break;
      }
    for (const Jump& j : group3_)
      if (j.from == cell) {
        cell = mark ? j.toWhenSet : j.to;
        break;
      }
    return cell;
  }

 private:
  struct Jump {
    int from, to, toWhenSet;
  };
  std::set<int> passable_;
  std::vector<Jump> group1_, group2_, group3_;
};

// The arrow keys that face an impassable goal: any side, or only from below
// (a tablet or switch is read facing up).
inline const std::set<int> kAnySide = {plat::key::Left, plat::key::Up, plat::key::Right, plat::key::Down};
inline const std::set<int> kFromBelow = {plat::key::Up};

// The arrow keys from (from, mark) to `goal` over `map` (width w), never
// onto a cell for which keepOff() holds unless it is the goal; on a floor
// with warps a move onto a warp floor continues where the floor sends the
// hero. An impassable goal is reached by turning toward it from a
// neighbour, with one of the keys `faceKeys`. Empty when there is no way
// (or the hero stands on the goal).
inline std::vector<int> FloorRoute(const FloorRules& rules, const std::string& map, int w, int from, bool mark,
                                   int goal, const std::function<bool(int)>& keepOff,
                                   const std::set<int>& faceKeys = kAnySide) {
  const int n = static_cast<int>(map.size());
  const int h = w > 0 ? n / w : 0;
  if (from < 0 || from >= n || goal < 0 || goal >= n) return {};
  struct Node {
    int prev = -1;
    int key = 0;
    bool seen = false;
  };
  auto index = [](int cell, bool m) { return cell * 2 + (m ? 1 : 0); };
  std::vector<Node> nodes(static_cast<size_t>(n) * 2);
  std::deque<int> queue{index(from, mark)};
  nodes[static_cast<size_t>(index(from, mark))].seen = true;
  struct Dir {
    int key, dx, dy;
  };
  const Dir dirs[4] = {{plat::key::Down, 0, 1}, {plat::key::Left, -1, 0}, {plat::key::Right, 1, 0}, {plat::key::Up, 0, -1}};
  int found = -1, lastKey = 0, foundFrom = -1;
  while (!queue.empty() && found < 0) {
    const int at = queue.front();
    queue.pop_front();
    const int cell = at / 2;
    for (const Dir& d : dirs) {
      const int x = cell % w + d.dx, y = cell / w + d.dy;
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const int next = y * w + x;
      const char digit = map[static_cast<size_t>(next)];
      if (next == goal && !rules.Passable(digit)) {  // turned toward it
        if (!faceKeys.count(d.key)) continue;
        found = at;
        foundFrom = at;
        lastKey = d.key;
        break;
      }
      if (!rules.Passable(digit) || (next != goal && keepOff(next))) continue;
      bool m = at % 2 == 1;
      int to = next;
      if (digit == '7' && rules.HasWarps()) to = rules.Warp(next, m);
      if (to != next && to != goal && keepOff(to)) continue;
      const int id = index(to, m);
      if (nodes[static_cast<size_t>(id)].seen) continue;
      nodes[static_cast<size_t>(id)] = {at, d.key, true};
      if (to == goal) {
        found = id;
        break;
      }
      queue.push_back(id);
    }
  }
  if (found < 0) return {};
  std::vector<int> keys;
  if (foundFrom >= 0) keys.push_back(lastKey);
  for (int id = found; nodes[static_cast<size_t>(id)].prev >= 0; id = nodes[static_cast<size_t>(id)].prev)
    keys.push_back(nodes[static_cast<size_t>(id)].key);
  std::reverse(keys.begin(), keys.end());
  return keys;
}

// Where the keys of a route leave the hero (cell and warp switch).
inline std::pair<int, bool> RouteEnd(const FloorRules& rules, const std::string& map, int w, int cell, bool mark,
                                     const std::vector<int>& keys) {
  for (int key : keys) {
    const int next = key == plat::key::Left ? cell - 1 : key == plat::key::Right ? cell + 1
                     : key == plat::key::Up ? cell - w : cell + w;
    if (next < 0 || next >= static_cast<int>(map.size()) || !rules.Passable(map[static_cast<size_t>(next)])) continue;
    cell = map[static_cast<size_t>(next)] == '7' && rules.HasWarps() ? rules.Warp(next, mark) : next;
  }
  return {cell, mark};
}

// The dungeon window takes an arrow key: shown, active, no step, message,
// screen effect or battle start running.
inline bool DungeonTakesKeys(const StoryPlayer& p) {
  using game::G;
  return p.Active("DangF") && game::DangF().Moving == 0 && G.DgMessageOpen == 0 && G.EffectOn == 0 &&
         G.MessageTyping == 0 && G.BattleStarting == 0;
}

// A battle has begun (its start sequence or its window).
inline bool BattleUnderWay(const StoryPlayer& p) { return game::G.BattleStarting != 0 || p.Visible("BattleF"); }

// Walks the current floor to `goal` (a cell to stand on, or an impassable
// one to face with one of `faceKeys`). keepOff(cell) names the cells never to step on besides the
// goal. The walk stops when a message opens (a chest, a voice: the caller
// reads it), the floor changes or the window is left, and returns whether the hero stands on
// (or faces) the goal.
inline bool WalkFloor(StoryPlayer& p, const FloorRules& rules, int goal, const std::function<bool(int)>& keepOff,
                      const std::set<int>& faceKeys = kAnySide, double withinMs = 600000) {
  using game::G;
  const double until = p.Now() + withinMs;
  const int slot = game::DungeonMapSlot();
  for (;;) {
    if (game::DungeonMapSlot() != slot) return false;  // stairs or a ladder on the way
    if (BattleUnderWay(p)) {
      if (StoryPlayer::BattleUp()) p.Fight();
      else p.Wait(5);  // the battle's start sequence
      continue;
    }
    p.Until([&] { return DungeonTakesKeys(p) || BattleUnderWay(p) || G.DgMessageOpen != 0 || !p.Visible("DangF"); },
            20000, "the dungeon window takes keys again");
    if (BattleUnderWay(p)) continue;
    if (G.DgMessageOpen != 0 || !p.Visible("DangF")) return G.DungeonPos == goal;
    // Looks again a little later, so that the key comes once the last step's
    // handler has returned (a key taken inside its closing pump would run a
    // step within the step).
    p.Wait(5);
    if (!DungeonTakesKeys(p) || game::DungeonMapSlot() != slot) continue;
    if (p.Now() > until) p.Fail("walking to dungeon cell " + std::to_string(goal) + " takes too long");
    const std::string& map = G.DungeonMaps[game::DungeonMapSlot()];
    const int at = G.DungeonPos;
    const bool mark = game::IsSet(G.WellFlags[18]);
    const std::vector<int> keys = FloorRoute(rules, map, G.DungeonMapWidth, at, mark, goal, keepOff, faceKeys);
    if (keys.empty()) {
      if (at == goal) return true;
      p.Fail("no way from dungeon cell " + std::to_string(at) + " to " + std::to_string(goal));
    }
    const bool turnOnly = keys.size() == 1 && !rules.Passable(map[static_cast<size_t>(goal)]);
    p.Key(keys.front());
    if (turnOnly) {
      p.Until([&] { return game::DangF().Moving == 0; }, 2000, "the turn toward the goal");
      return true;
    }
    p.Until([&] { return G.DungeonPos != at || BattleUnderWay(p) || G.DgMessageOpen != 0 || !p.Visible("DangF"); },
            5000, "a step from dungeon cell " + std::to_string(at));
  }
}

// One thing to do on a floor: walk to `cell` (or face it with one of
// `faceKeys`), then run `act` there.
struct Errand {
  int cell;
  std::set<int> faceKeys;
  std::function<void()> act;
};

// Runs the errands in the order a player who has looked at the whole floor
// takes: each time the nearest one after which every other one and the
// floor's last goal `last` (faced with `lastFaceKeys`) can still be reached;
// a floor whose warps lead only onward would otherwise strand the hero
// away from the rest.
inline void RunErrands(StoryPlayer& p, const FloorRules& rules, std::vector<Errand> errands,
                       const std::function<bool(int)>& keepOff, int last, const std::set<int>& lastFaceKeys) {
  using game::G;
  while (!errands.empty()) {
    const std::string& map = G.DungeonMaps[game::DungeonMapSlot()];
    const int w = G.DungeonMapWidth;
    const bool mark = game::IsSet(G.WellFlags[18]);
    size_t best = errands.size(), bestLength = 0;
    bool bestKeepsAll = false;
    for (size_t i = 0; i < errands.size(); ++i) {
      const std::vector<int> keys = FloorRoute(rules, map, w, G.DungeonPos, mark, errands[i].cell, keepOff,
                                               errands[i].faceKeys);
      if (keys.empty() && G.DungeonPos != errands[i].cell) continue;
      const auto [end, endMark] = RouteEnd(rules, map, w, G.DungeonPos, mark, keys);
      bool keepsAll = !FloorRoute(rules, map, w, end, endMark, last, keepOff, lastFaceKeys).empty();
      for (size_t j = 0; j < errands.size() && keepsAll; ++j)
        if (j != i && errands[j].cell != end)
          keepsAll = !FloorRoute(rules, map, w, end, endMark, errands[j].cell, keepOff, errands[j].faceKeys).empty();
      if (best == errands.size() || (keepsAll && !bestKeepsAll) ||
          (keepsAll == bestKeepsAll && keys.size() < bestLength)) {
        best = i;
        bestLength = keys.size();
        bestKeepsAll = keepsAll;
      }
    }
    if (best == errands.size()) p.Fail("no way to dungeon cell " + std::to_string(errands.front().cell));
    const Errand errand = errands[best];
    errands.erase(errands.begin() + static_cast<long>(best));
    if (!WalkFloor(p, rules, errand.cell, keepOff, errand.faceKeys))
      p.Fail("the way to dungeon cell " + std::to_string(errand.cell));
    errand.act();
  }
}

// Enter facing a tablet, switch, boss or spirit: waits until its script is
// open and its first page typed out (the key may wait a battle step or a
// frame before the window takes it).
inline void OpenFacedScript(StoryPlayer& p, const std::string& what) {
  p.UntilTyped();
  p.Key(plat::key::Enter);
  p.Until([] { return game::G.DgMessageOpen != 0 && !StoryPlayer::Typing(); }, 20000, what);
}

// Answers the open question with `digit` and waits until the question has
// taken it and the page that follows is typed out.
inline void AnswerQuestion(StoryPlayer& p, char digit, const std::string& what) {
  p.Until([] { return game::G.DgAnswerPending != 0 && !StoryPlayer::Typing(); }, 20000, what);
  p.Char(digit);
  p.Until([] { return game::G.DgAnswerPending == 0 && !StoryPlayer::Typing(); }, 20000, "the answer to " + what);
}

// On a chest's question: takes it ("1", then the closing Enter).
inline void TakeChestHere(StoryPlayer& p, int treasure) {
  AnswerQuestion(p, '1', "the chest's question");
  p.PagesUntilClosed();
  if (!StoryPlayer::Taken(treasure)) p.Fail("treasure " + std::to_string(treasure) + " not taken");
  p.Log("treasure " + std::to_string(treasure) + " taken");
}

}  // namespace story
