// The one list of what a save holds: the saved members of the game state,
// each beside its field of the save record, and the saved statistics in the
// order a load writes them. FillSaveRecord and ApplySaveRecord both walk
// these lists, so a field cannot be saved without being loaded or the other
// way round.
#pragma once

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/save_record.h"

namespace game {

// Calls visit(member, field) for every saved member of `g` and its field of
// `r`, in the order of the record file (the statistics apart).
template <class State, class Record, class Visit>
void VisitSavedMembers(State& g, Record& r, Visit&& visit) {
  visit(g.PlaySeconds, r.PlaySeconds);
  visit(g.WorldViewA, r.WorldViewA);
  visit(g.WorldViewB, r.WorldViewB);
  visit(g.WorldPos, r.WorldPos);
  visit(g.WorldFacing, r.WorldFacing);
  visit(g.EncounterSteps, r.EncounterSteps);
  visit(g.EnemyLevel, r.EnemyLevel);
  visit(g.BattleCount, r.BattleCount);
  visit(g.MaxShots, r.MaxShots);
  visit(g.ItemCount, r.ItemCount);
  visit(g.MagicLearned, r.MagicLearned);
  visit(g.TreasureTaken, r.TreasureTaken);
  visit(g.StoryFlags, r.StoryFlags);
}

// A saved statistic and its field of the record.
struct SavedStat {
  Stat stat;
  int16_t SaveRecord::*field;
};
// In the order a load writes them: each maximum before its value, so no
// clamp cuts a loaded value to the maximum of the game that was running.
inline constexpr SavedStat kSavedStats[] = {
    {Stat::HpM, &SaveRecord::HpM}, {Stat::Hp, &SaveRecord::Hp},   {Stat::MpM, &SaveRecord::MpM},
    {Stat::Mp, &SaveRecord::Mp},   {Stat::ScM, &SaveRecord::ScM}, {Stat::Sc, &SaveRecord::Sc},
    {Stat::Lv, &SaveRecord::Lv},   {Stat::Kou, &SaveRecord::Kou}, {Stat::Bou, &SaveRecord::Bou},
};

// One saved value copied either way: arrays element by element, numbers
// converted to the width of the destination.
template <class To, class From>
void CopySaved(To& to, const From& from) {
  if constexpr (std::is_array_v<To>) {
    static_assert(std::extent_v<To> == std::extent_v<From>, "a saved array and its field differ in length");
    std::copy(std::begin(from), std::end(from), to);
  } else {
    to = static_cast<To>(from);
  }
}

}  // namespace game
