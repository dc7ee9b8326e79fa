// The flight as a player flies it: Enter on the world map lifts off, one
// arrow key per cell (columns first, then rows), Enter over ground that may
// be landed on brings the world map back. Shared by the chapters that cross
// water or mountains.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "field/world_map.h"
#include "state/game_state.h"
#include "state/ids.h"
#include "story_player.h"

namespace story {

// The world tile under a cell of the live world map ('0' to '8').
inline char WorldTile(int cell) {
  const std::string& m = game::G.WorldMap;
  return cell >= 0 && cell < static_cast<int>(m.size()) ? m[static_cast<size_t>(cell)] : '1';
}

// A landing may be made on grass, trees, sand or desert.
inline bool Landable(int cell) {
  const char t = WorldTile(cell);
  return t == '0' || t == '3' || t == '4' || t == '5';
}

// Flies from where the hero stands to `landing` (a landable cell) and lands
// there. The hero must stand on the world map, off any town or cave cell
// (a key there would enter it).
inline void FlyTo(StoryPlayer& p, int landing) {
  using game::G;
  if (!Landable(landing)) throw StoryFailure("FlyTo: cell " + std::to_string(landing) + " cannot be landed on");
  if (!StoryPlayer::Flag(game::StoryFlag::HolyStatueFound)) throw StoryFailure("FlyTo: no wings yet");
  p.Until([&] { return p.Active("MainF"); }, 10000, "the world map before the flight");
  const char under = WorldTile(G.WorldPos);
  if (under == '6' || under == '7' || under == '8')
    throw StoryFailure("FlyTo: the hero stands on a town or cave cell " + std::to_string(G.WorldPos));
  p.Key(plat::key::Enter);
  p.Until([&] { return p.Active("SkyF"); }, 5000, "the flight window");
  const int toCol = landing % game::kWorldWidth, toRow = landing / game::kWorldWidth;
  while (G.WorldPos != landing) {
    const int col = G.WorldPos % game::kWorldWidth, row = G.WorldPos / game::kWorldWidth;
    const int key = col < toCol   ? plat::key::Right
                    : col > toCol ? plat::key::Left
                    : row < toRow ? plat::key::Down
                                  : plat::key::Up;
    const int before = G.WorldPos;
    p.Key(key);
    p.Until([&] { return G.WorldPos != before; }, 2000, "a flight step from " + std::to_string(before));
  }
  p.Key(plat::key::Enter);
  p.Until([&] { return p.Active("MainF"); }, 5000, "the landing at " + std::to_string(landing));
}

// To a town or cave on the world map: on foot when the live map leads there
// from where the hero stands, else by air to `landing` beside it first.
inline void TravelTo(StoryPlayer& p, int target, int landing) {
  if (p.Routes("mainmap").Route(game::G.WorldPos, target, game::G.WorldMap).empty()) FlyTo(p, landing);
  p.WalkWorld(target);
}

// A chapter's virtual and wall time since `start` and `wall`, in the log.
inline void LogChapterTime(StoryPlayer& p, const std::string& chapter, double start,
                           std::chrono::steady_clock::time_point wall) {
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  const double virtualSeconds = (p.Now() - start) / 1000.0;
  char line[160];
  std::snprintf(line, sizeof line, "%s: %.0f s of virtual time in %.1f s of wall time (%.0fx), %d battles so far",
                chapter.c_str(), virtualSeconds, wallSeconds, virtualSeconds / wallSeconds, p.Battles());
  p.Log(line);
}

}  // namespace story
