/*
 * Tests digit maps, loaded from a folder, against a set of JSON rules and gathers the failures in
 * one list instead of stopping at the first. CheckAll settles a map's presence and size first,
 * because the checks after it turn cell numbers into rows and columns by width and height.
 * Scenarios go to a Walker, a breadth-first search over layer, cell and flag that works on its own
 * copies of the grids, so what one scenario changes never reaches the next. The keys present in a
 * map's rules decide its kind, and with it which digits can be walked on.
 */
#include "map_check.h"

#include <algorithm>
#include <deque>
#include <set>

namespace maps {

using nlohmann::json;

namespace {

// Anything but an array counts as an empty list, so a non-array matches no digit.
bool Contains(const json& list, int v) {
  if (!list.is_array()) return false;
  for (const auto& x : list)
    if (x.get<int>() == v) return true;
  return false;
}

enum class Kind { kWorld, kTown, kDungeon };

// The order matters: "walk" wins over "blocked", and a map with neither is taken for a dungeon,
// whose "passable" list is then read.
Kind KindOf(const json& spec) {
  if (spec.contains("walk")) return Kind::kWorld;
  if (spec.contains("blocked")) return Kind::kTown;
  return Kind::kDungeon;
}

// A reach target: a cell, in a given layer or (layer -1) in any.
struct Target {
  int cell = 0;
  int layer = -1;
};

// A bare 57 becomes cell 57 in any layer. An object must have "cell", or at() throws, but may
// leave "layer" out.
Target TargetOf(const json& j) {
  if (j.is_object()) return {j.at("cell").get<int>(), j.value("layer", -1)};
  return {j.get<int>(), -1};
}

// Floods a map from a scenario's start cells and remembers each state it reached. The flag is part
// of the state because some warps lead elsewhere depending on it, so one cell can be visited once
// with flag 0 and again with flag 1. Grids are held by value and changed freely; specs and
// scenario are only pointed to and must outlive the walker.
class Walker {
 public:
  // layers[0] is the map itself; a layered map adds its twin.
  Walker(std::vector<const json*> specs, std::vector<MapGrid> grids, const json& scenario)
      : specs_(std::move(specs)), grids_(std::move(grids)), sc_(scenario) {
    // Dropping the twin must come before the sets below, so that "set_twin" is then skipped and a
    // layer switch has nowhere to lead.
    if (sc_.value("single_layer", false)) {
      specs_.resize(1);
      grids_.resize(1);
    }
    ApplySets(grids_[0], "set");
    if (grids_.size() > 1) ApplySets(grids_[1], "set_twin");
    if (sc_.contains("sinks"))
      for (const auto& s : sc_["sinks"]) sinks_.insert(s.get<int>());
    if (sc_.contains("avoid"))
      for (const auto& s : sc_["avoid"]) avoid_.insert(s.get<int>());
    const json& base = *specs_[0];
    // Warps need both sides: the map must define them and the scenario must ask for them.
    // Otherwise the pointer stays null and such cells are plain floor.
    if (base.contains("warps") && sc_.value("warps", false)) warps_ = &base["warps"];
  }

  // Ends because each further round needs at least one tablet cell that was not yet 1, and no step
  // here turns a 1 back.
  void Run() {
    // Answering a tablet opens its cell; walk again until nothing more opens.
    for (;;) {
      Walk();
      bool opened = false;
      if (sc_.contains("opens")) {
        for (const auto& pair : sc_["opens"]) {
          int tablet = pair[0].get<int>(), from = pair[1].get<int>();
          // The stand cell may be reached in any layer, but the tablet is opened in layer 0 only.
          // Without the test for 1 an open tablet would count as new each time and the loop would
          // not end.
          if (ReachedAny(from) && grids_[0].At(tablet) != 1) {
            grids_[0].Set(tablet, 1);
            opened = true;
          }
        }
      }
      if (!opened) break;
    }
  }

  // The flag is a matter of the route, not of the target, so either value counts as reached.
  bool Reached(const Target& t) const {
    if (t.layer < 0) return ReachedAny(t.cell);
    return seen_.count(Key(t.layer, t.cell, 0)) || seen_.count(Key(t.layer, t.cell, 1));
  }

 private:
  // Packs a state into one number: layer 1, cell 42, flag 1 gives (1 * 2 + 1) * 1000000 + 42 =
  // 3000042. Keys stay distinct as long as cells lie from 0 to 999999.
  static long Key(int layer, int cell, int flag) { return (static_cast<long>(layer) * 2 + flag) * 1000000L + cell; }

  bool ReachedAny(int cell) const {
    // Passes a real layer each time, so Reached does not come back here.
    for (int l = 0; l < static_cast<int>(grids_.size()); ++l)
      if (Reached({cell, l})) return true;
    return false;
  }

  // Cells the story has changed by the time of this scenario.
  void ApplySets(MapGrid& g, const char* key) {
    if (!sc_.contains(key)) return;
    // Keys are cell numbers written as text; stoi throws on a key that does not start with a
    // number. Cells off the map are skipped.
    for (const auto& [k, v] : sc_[key].items()) {
      int cell = std::stoi(k);
      if (cell >= 0 && cell < g.Size()) g.Set(cell, v.get<int>());
    }
  }

  // Decides a single step by the rules of the layer it is made in. The range test must come first,
  // since the digit is read right after it.
  bool CanEnter(int layer, int from, int to) const {
    const MapGrid& g = grids_[static_cast<size_t>(layer)];
    if (to < 0 || to >= g.Size()) return false;  // above row 0 is undefined, past the end has no tile
    if (avoid_.count(to)) return false;
    const json& spec = *specs_[static_cast<size_t>(layer)];
    const int d = g.At(to);
    switch (KindOf(spec)) {
      case Kind::kWorld:
        return Contains(spec["walk"], d);
      case Kind::kTown:
        if (Contains(spec["blocked"], d)) return false;
        // Only the step from the cell directly above is refused: with width 20, cell 45 is closed
        // from 25 but open from 44, 46 and 65.
        if (to == from + g.width && Contains(spec.value("blocked_step_down", json::array()), d)) return false;
        return true;
      case Kind::kDungeon:
        return Contains(spec["passable"], d);
    }
    return false;
  }

  // A state enters the queue only when it is first seen, which keeps the walk finite. Passability
  // is not tested here, so start cells, warp landings and the far side of a layer switch are taken
  // as given.
  void Push(int layer, int cell, int flag) {
    if (seen_.insert(Key(layer, cell, flag)).second) queue_.push_back({layer, cell, flag});
  }

  void Walk() {
    // Starts afresh, since a tablet opened after the last round may have changed what can be
    // reached.
    seen_.clear();
    queue_.clear();
    const MapGrid& g0 = grids_[0];
    if (sc_.contains("from"))
      for (const auto& s : sc_["from"]) Push(0, s.get<int>(), 0);
    // Starts from each cell of the range that holds one of the digits. Both ends are inclusive,
    // default to the whole map and are clamped to it.
    if (sc_.contains("from_digits")) {
      const json& fd = sc_["from_digits"];
      int lo = fd.value("lo", 0), hi = fd.value("hi", g0.Size() - 1);
      for (int c = std::max(0, lo); c <= std::min(hi, g0.Size() - 1); ++c)
        if (Contains(fd["digits"], g0.At(c))) Push(0, c, 0);
    }
    const int layer_switch = specs_[0]->value("layer_switch", -1);
    while (!queue_.empty()) {
      auto [layer, cell, flag] = queue_.front();
      queue_.pop_front();
      const int w = grids_[static_cast<size_t>(layer)].width;
      // Steps are plain cell arithmetic, so a step left from column 0 means the last column of the
      // row above; CheckBorders wants those columns closed.
      for (int to : {cell - w, cell - 1, cell + 1, cell + w}) {
        if (!CanEnter(layer, cell, to)) continue;
        const int d = grids_[static_cast<size_t>(layer)].At(to);
        // Marked as reached but not queued, so nothing beyond it is found through it.
        if (sinks_.count(to)) {  // the move leaves the map here
          seen_.insert(Key(layer, to, flag));
          continue;
        }
        // Tested after sinks and before warps. The walk goes on only in the other layer; 1 - layer
        // swaps 0 and 1 and so relies on there being at most two.
        if (layer_switch >= 0 && d == layer_switch && grids_.size() > 1) {
          seen_.insert(Key(layer, to, flag));
          Push(1 - layer, to, flag);  // the other layer, same cell
          continue;
        }
        if (warps_ && Warp(layer, to, flag)) continue;
        Push(layer, to, flag);
      }
    }
  }

  // A trap floor moves the hero at once; landing triggers nothing.
  bool Warp(int layer, int to, int flag) {
    // JSON object keys are text, so the cell is looked up as a string. In each group the trap cell
    // itself is marked as reached, then the walk goes on from the landing cell alone. Group 1
    // clears the flag, group 2 sets it and group 3 keeps it.
    const std::string k = std::to_string(to);
    const json& w = *warps_;
    if (w.value("group1", json::object()).contains(k)) {
      seen_.insert(Key(layer, to, flag));
      Push(layer, w["group1"][k].get<int>(), 0);
      return true;
    }
    if (w.value("group2", json::object()).contains(k)) {
      seen_.insert(Key(layer, to, flag));
      Push(layer, w["group2"][k].get<int>(), 1);
      return true;
    }
    if (w.value("group3_set_else", json::object()).contains(k)) {
      seen_.insert(Key(layer, to, flag));
      const json& t = w["group3_set_else"][k];
      // The pair reads "set, else": for [120, 340] the hero lands on 120 with the flag set and on
      // 340 without it.
      Push(layer, t[flag ? 0 : 1].get<int>(), flag);
      return true;
    }
    return false;
  }

  struct State {
    int layer, cell, flag;
  };
  std::vector<const json*> specs_;
  std::vector<MapGrid> grids_;
  const json& sc_;
  std::set<int> sinks_, avoid_;
  const json* warps_ = nullptr;
  // Also holds cells that were reached but never queued: sinks, layer switches and traps.
  std::set<long> seen_;
  std::deque<State> queue_;
};

void Fail(std::vector<Failure>& out, const std::string& map, int cell, std::string rule) {
  out.push_back({map, cell, std::move(rule)});
}

// Writes cell 57 and cell 40 in layer 1 as "57, 40@1".
std::string CellList(const json& list) {
  std::string s;
  for (const auto& x : list) {
    if (!s.empty()) s += ", ";
    s += x.is_object() ? std::to_string(x["cell"].get<int>()) + "@" + std::to_string(x["layer"].get<int>())
                       : std::to_string(x.get<int>());
  }
  return s;
}

// Runs each scenario in a Walker of its own. A twin map becomes layer 1 under its own rules; if it
// was not loaded, the scenarios are skipped, as they could not be walked properly.
void CheckScenarios(const std::string& name, const json& spec, const json& rules, const MapSet& maps,
                    std::vector<Failure>& out) {
  if (!spec.contains("scenarios")) return;
  std::vector<const json*> specs{&spec};
  std::vector<MapGrid> grids{maps.at(name)};
  if (spec.contains("twin")) {
    const std::string twin = spec["twin"].get<std::string>();
    if (!maps.count(twin)) return;
    specs.push_back(&rules[twin]);
    grids.push_back(maps.at(twin));
  }
  for (const json& sc : spec["scenarios"]) {
    Walker walker(specs, grids, sc);
    walker.Run();
    const std::string where = "scenario \"" + sc.value("name", std::string("?")) + "\"";
    if (sc.contains("reach"))
      for (const auto& t : sc["reach"]) {
        Target tg = TargetOf(t);
        if (!walker.Reached(tg))
          Fail(out, name, tg.cell,
               "not reachable" + (tg.layer >= 0 ? " in layer " + std::to_string(tg.layer) : std::string()) +
                   " in " + where);
      }
    if (sc.contains("reach_one"))
      for (const auto& group : sc["reach_one"]) {
        bool any = false;
        for (const auto& t : group) any = any || walker.Reached(TargetOf(t));
        // One reachable member is enough. The failure is filed under the group's first cell and
        // lists them all.
        if (!any) Fail(out, name, TargetOf(group[0]).cell, "none of {" + CellList(group) + "} reachable in " + where);
      }
    if (sc.contains("not_reach"))
      for (const auto& t : sc["not_reach"]) {
        Target tg = TargetOf(t);
        if (walker.Reached(tg)) Fail(out, name, tg.cell, "reachable, but must not be, in " + where);
      }
  }
}

// Tests the digits as the file holds them, before any scenario has changed a cell.
void CheckBorders(const std::string& name, const json& spec, const MapGrid& g, std::vector<Failure>& out) {
  const int w = g.width, h = g.height;
  auto passable = [&](int c) { return Passable(spec, g.At(c)); };
  switch (KindOf(spec)) {
    case Kind::kTown:
      // A town treats cells off the map as passable: its rim must be closed.
      for (int c = 0; c < g.Size(); ++c) {
        const int r = c / w, col = c % w;
        if ((r == 0 || r == h - 1 || col == 0 || col == w - 1) && passable(c))
          Fail(out, name, c, "passable cell on the town's rim");
      }
      break;
    // The last row may be open here, unlike in a town, since a step past the end of the map is
    // refused.
    case Kind::kDungeon:
      for (int c = 0; c < g.Size(); ++c) {
        const int r = c / w, col = c % w;
        if ((r == 0 || col == 0 || col == w - 1) && passable(c))
          Fail(out, name, c, "passable cell on row 0 or the first or last column");
      }
      break;
    case Kind::kWorld: {
      // The bounds are the first and last allowed cell numbers, both inclusive. "land" digits are
      // held to them too, though CanEnter does not let the walker onto them.
      const json& vb = spec["view_bounds"];
      const int lo = vb[0].get<int>(), hi = vb[1].get<int>();
      for (int c = 0; c < g.Size(); ++c) {
        const bool walk = Contains(spec["walk"], g.At(c)) || Contains(spec["land"], g.At(c));
        const int col = c % w;
        if (walk && (c < lo || c > hi || col == 0 || col == w - 1))
          Fail(out, name, c, "walkable cell outside the view bounds or on the first or last column");
      }
      break;
    }
  }
}

void CheckDigits(const std::string& name, const json& spec, const MapGrid& g, std::vector<Failure>& out) {
  const std::string range = spec["digits"].get<std::string>();
  // The range is two single digits with one character between: "0-7" gives 0 and 7.
  const int lo = range[0] - '0', hi = range[2] - '0';
  // Stops after five bad digits, so that a garbled map does not flood the report.
  int bad = 0;
  for (int c = 0; c < g.Size() && bad < 5; ++c)
    if (g.At(c) < lo || g.At(c) > hi) {
      Fail(out, name, c, "digit " + std::to_string(g.At(c)) + " outside " + range);
      ++bad;
    }
  for (const json& cell : spec["cells"]) {
    const int c = cell["cell"].get<int>();
    if (!Contains(cell["allowed_in_file"], g.At(c)))
      Fail(out, name, c,
           "holds " + std::to_string(g.At(c)) + ", allowed " + cell["allowed_in_file"].dump() + " (" +
               cell["label"].get<std::string>() + ")");
  }
  // Checked both ways: the digit may not occur elsewhere, and each listed cell must hold it.
  if (spec.contains("only_at"))
    for (const auto& [digit, cells] : spec["only_at"].items()) {
      const int d = std::stoi(digit);
      for (int c = 0; c < g.Size(); ++c)
        if (g.At(c) == d && !Contains(cells, c))
          Fail(out, name, c, "digit " + digit + " may occur only at {" + CellList(cells) + "}");
      for (const auto& c : cells)
        if (g.At(c.get<int>()) != d) Fail(out, name, c.get<int>(), "must hold digit " + digit);
    }
}

// Cells paired across two maps (the palace stairs): digit `here` in this map
// exactly where the other map holds `there`.
void CheckPairs(const std::string& name, const json& spec, const MapSet& maps, std::vector<Failure>& out) {
  if (!spec.contains("paired_with")) return;
  const json& p = spec["paired_with"];
  const std::string other = p["map"].get<std::string>();
  if (!maps.count(other)) return;
  const MapGrid& a = maps.at(name);
  const MapGrid& b = maps.at(other);
  const int here = p["here"].get<int>(), there = p["there"].get<int>();
  int count = 0;
  // The other map may differ in size, so only the cells both have are compared.
  for (int c = 0; c < std::min(a.Size(), b.Size()); ++c) {
    // Fails when exactly one side holds its digit; cells where neither does are fine.
    if ((a.At(c) == here) != (b.At(c) == there))
      Fail(out, name, c, "digit " + std::to_string(here) + " here must match digit " + std::to_string(there) +
                             " at the same cell of " + other);
    count += a.At(c) == here;
  }
  // Without this, two maps that both lack their digits would pass as matching.
  if (count == 0) Fail(out, name, -1, "no cell with digit " + std::to_string(here));
}

// Reading cells (the sign's, the palace people's talk positions) may face
// only one figure: the game tests the cell and "a figure faced", not the pair.
void CheckLoneFigures(const std::string& name, const json& spec, const MapGrid& g, std::vector<Failure>& out) {
  if (!spec.contains("one_figure_beside")) return;
  const json& rule = spec["one_figure_beside"];
  const int digit = rule["digit"].get<int>();
  for (const auto& c : rule["cells"]) {
    const int cell = c.get<int>();
    // Only the four direct neighbours count, not diagonals. Those above or below the map are left
    // out before the grid is read.
    int figures = 0;
    for (int n : {cell - g.width, cell - 1, cell + 1, cell + g.width})
      if (n >= 0 && n < g.Size() && g.At(n) == digit) ++figures;
    if (figures > 1)
      Fail(out, name, cell, std::to_string(figures) + " cells of digit " + std::to_string(digit) + " beside it");
  }
}

}  // namespace

// With width 20, cell 45 reads "cell 45 (row 2, col 5)". A cell of -1 or a width of 0 leaves the
// place out, which also avoids dividing by zero.
std::string Failure::Describe(int width) const {
  std::string s = map + ": ";
  if (cell >= 0 && width > 0)
    s += "cell " + std::to_string(cell) + " (row " + std::to_string(cell / width) + ", col " +
         std::to_string(cell % width) + "): ";
  return s + rule;
}

bool Passable(const nlohmann::json& spec, int digit) {
  switch (KindOf(spec)) {
    case Kind::kWorld:
      return Contains(spec["walk"], digit);
    case Kind::kTown:
      return !Contains(spec["blocked"], digit);
    case Kind::kDungeon:
      return Contains(spec["passable"], digit);
  }
  return false;
}

std::vector<Failure> CheckAll(const nlohmann::json& rules, const MapSet& maps) {
  std::vector<Failure> out;
  for (const auto& [name, spec] : rules.items()) {
    auto it = maps.find(name);
    if (it == maps.end()) {
      Fail(out, name, -1, "map missing");
      continue;
    }
    const MapGrid& g = it->second;
    // A map of the wrong size gets this one failure and no further checks, since its cell numbers
    // would point at the wrong places.
    if (g.width != spec["width"].get<int>() || g.height != spec["height"].get<int>() ||
        static_cast<int>(g.cells.size()) != g.width * g.height) {
      Fail(out, name, -1,
           "size " + std::to_string(g.width) + "x" + std::to_string(g.height) + ", expected " +
               std::to_string(spec["width"].get<int>()) + "x" + std::to_string(spec["height"].get<int>()));
      continue;
    }
    CheckDigits(name, spec, g, out);
    CheckBorders(name, spec, g, out);
    CheckPairs(name, spec, maps, out);
    CheckLoneFigures(name, spec, g, out);
    CheckScenarios(name, spec, rules, maps, out);
  }
  return out;
}

namespace {

// Reads each map of `rules` with `decode` (path, spec, grid, error).
template <typename Decode>
bool LoadEach(const nlohmann::json& rules, const std::string& folder, MapSet& out,
              std::vector<Failure>& failures, bool by_file_name, Decode decode) {
  // A bad file is noted and the rest are still loaded; the result is true only if all succeeded.
  bool ok = true;
  for (const auto& [name, spec] : rules.items()) {
    std::string text, error;
    const std::string path =
        folder + "/" + (by_file_name ? spec["file"].template get<std::string>() : name + ".txt");
    MapGrid g;
    if (!ReadWholeFile(path, text)) {
      error = "cannot read";
    } else if (decode(text, spec, g, error)) {
      // Only a fully decoded grid is stored. A failed one may be half filled, and CheckAll will
      // later find that map missing.
      out[name] = std::move(g);
      continue;
    }
    Fail(failures, name, -1, path + ": " + error);
    ok = false;
  }
  return ok;
}

}  // namespace

bool LoadMapFiles(const nlohmann::json& rules, const std::string& folder, MapSet& out,
                  std::vector<Failure>& failures) {
  // The file's header gives only a digit count, so width and height must come from the rules.
  return LoadEach(rules, folder, out, failures, true,
                  [](const std::string& text, const json& spec, MapGrid& g, std::string& error) {
                    std::vector<uint8_t> bytes(text.begin(), text.end());
                    return DecodeMapFile(bytes, spec["width"].get<int>(), spec["height"].get<int>(), g,
                                         error);
                  });
}

bool LoadMapSources(const nlohmann::json& rules, const std::string& folder, MapSet& out,
                    std::vector<Failure>& failures) {
  // A source states its own size, so the rules are not consulted here; a wrong size shows up in
  // CheckAll.
  return LoadEach(rules, folder, out, failures, false,
                  [](const std::string& text, const json&, MapGrid& g, std::string& error) {
                    return ParseSource(text, g, error);
                  });
}

}  // namespace maps
