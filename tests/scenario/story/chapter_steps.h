// Steps a player takes again and again in the story's chapters, built from
// the story player's keys and walks: talking to a person from the side he
// can be reached from, resting at an inn, opening a dungeon chest, examining
// a boss.
#pragma once

#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/events.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "story_player.h"

namespace story {

// The arrow key that turns the hero from cell `from` toward its neighbour
// `to` on a map `width` cells wide.
inline int ArrowToward(int from, int to, int width) {
  if (to == from - 1) return plat::key::Left;
  if (to == from + 1) return plat::key::Right;
  if (to == from - width) return plat::key::Up;
  if (to == from + width) return plat::key::Down;
  throw StoryFailure("cell " + std::to_string(to) + " is no neighbour of " + std::to_string(from));
}

// Of the cells `spots` beside something in the current town, the one with
// the shortest walk from the hero (the hero's own cell first of all).
inline int NearestTownSpot(StoryPlayer& p, std::initializer_list<int> spots, const std::set<int>& avoid) {
  const int town = game::G.TownNo;
  int best = -1;
  size_t bestLength = std::numeric_limits<size_t>::max();
  for (int spot : spots) {
    if (spot == game::G.TownPos) return spot;
    const size_t length =
        p.Routes(StoryPlayer::TownMapName(town)).Route(game::G.TownPos, spot, game::G.TownMaps[town], avoid).size();
    if (length > 0 && length < bestLength) best = spot, bestLength = length;
  }
  if (best < 0) p.Fail("no way to a cell beside town cell " + std::to_string(*spots.begin()));
  return best;
}

// Walks to one of `spots` beside `target` in the current town, turns toward
// it and presses Enter; the talk it opens is typed out when this returns.
inline void TalkFacing(StoryPlayer& p, int target, std::initializer_list<int> spots, const std::set<int>& avoid = {}) {
  const int spot = NearestTownSpot(p, spots, avoid);
  p.WalkTown(spot, avoid);
  if (game::G.TownPos != spot) p.Fail("the walk to town cell " + std::to_string(spot) + " ended early");
  p.Face(ArrowToward(spot, target, game::G.TownMapWidth));
  p.Key(plat::key::Enter);
  p.Until([] { return game::G.Talking != 0; }, 3000, "a talk opened by Enter facing town cell " + std::to_string(target));
  p.UntilTyped();
}

// An inn's offer (open on screen): "1" rests, Enter closes the talk.
inline void RestAtTheOffer(StoryPlayer& p) {
  if (game::G.Talking == 0 || !IsSet(game::G.ChoicePending)) p.Fail("no inn's offer is open");
  p.Answer('1');
  p.PagesUntilClosed();
  const long hp = game::Stats().Value(game::Stat::Hp);
  if (hp != game::Stats().Value(game::Stat::HpM)) p.Fail("the rest left the hit points short");
  p.Log("rested: HP " + std::to_string(hp));
}

// Levels the hero on the world map by walking from `spot` one cell east
// and back (both grass or sand) until the hero reaches `level`, fighting
// every battle met; whenever a battle has left less than nine tenths of the
// hit points, `rest` is played first (a walk to an inn and back to the map):
// in the first levels a crowd met at two thirds of the hit points is the
// likeliest end of the game.
inline void GrindWithRests(StoryPlayer& p, int spot, int level, const std::function<void()>& rest) {
  if (StoryPlayer::Level() >= level) return;
  p.Log("grinding from level " + std::to_string(StoryPlayer::Level()) + " to " + std::to_string(level));
  const game::HeroStats& stats = game::Stats();
  int rests = 0;
  p.WalkWorld(spot);
  while (StoryPlayer::Level() < level) {
    if (10 * stats.Value(game::Stat::Hp) < 9 * stats.Value(game::Stat::HpM)) {
      if (++rests > 200) p.Fail("grinding needed over 200 rests");
      rest();
      p.WalkWorld(spot);
      continue;
    }
    p.WalkWorld(game::G.WorldPos == spot ? spot + 1 : spot);
    if (!p.Visible("MainF")) p.Fail("the grind left the world map");
  }
  p.Log("reached level " + std::to_string(StoryPlayer::Level()) + " after " + std::to_string(rests) + " rests");
}

// Walks onto the world cell of a town and waits for the town window; a hero
// who stands on it already (just out of the town) steps off east and back.
inline void EnterTownAt(StoryPlayer& p, int worldCell) {
  if (game::G.WorldPos == worldCell) p.WalkWorld(worldCell + 1);
  p.WalkWorld(worldCell);
  p.Until([&] { return p.Active("MatiF"); }, 20000, "the town at world cell " + std::to_string(worldCell));
}

// Walks onto a chest of the current dungeon and takes it: "1" at its prompt,
// Enter to close. A chest taken already on the way is fine.
inline void TakeDungeonChest(StoryPlayer& p, int cell, int treasure, const std::set<int>& avoid = {}) {
  p.WalkDungeon(cell, avoid);
  if (game::G.DungeonPos == cell && IsSet(game::G.DgAnswerPending)) {
    p.Answer('1');
    p.PagesUntilClosed();
  }
  if (!StoryPlayer::Taken(treasure)) p.Fail("treasure " + std::to_string(treasure) + " was not taken");
  p.Log("treasure " + std::to_string(treasure) + " taken");
}

// Stands on `spot` of the current dungeon, faces `boss` and presses Enter:
// the boss's script opens.
inline void ExamineInDungeon(StoryPlayer& p, int spot, int boss) {
  p.WalkDungeon(spot);
  if (game::G.DungeonPos != spot) p.Fail("the walk to dungeon cell " + std::to_string(spot) + " ended early");
  p.Face(ArrowToward(spot, boss, game::G.DungeonMapWidth));
  p.Key(plat::key::Enter);
  p.Until([] { return IsSet(game::G.DgMessageOpen); }, 3000,
          "a script opened by Enter facing dungeon cell " + std::to_string(boss));
  p.UntilTyped();
}

}  // namespace story
