// Development set-ups of the late chapters: the state a chapter starts from,
// written by hand from the story thread once the world map is up (never in
// the whole-game run, which reaches it by playing).
#pragma once

#include <string>

#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "state/level_table.h"

namespace story {

// The story flags 0 to lastFlag and treasures 0 to lastTreasure as taken,
// with the world map's patches they bring (the two cave entrances).
inline void PrepareStory(int lastFlag, int lastTreasure) {
  using game::G;
  for (int k = 0; k <= lastFlag; ++k) G.StoryFlags[k] = game::kFlagSet;
  for (int t = 0; t <= lastTreasure; ++t) G.TreasureTaken[t] = game::kFlagSet;
  if (lastFlag >= game::StoryFlag::KingQuestAccepted) G.WorldMap[25047] = '7';
  if (lastFlag >= game::StoryFlag::HolyStatueFound) G.WorldMap[25716] = '7';
}

// The items the first thirty treasures and the boss scripts leave a player
// who has used a few of them on the way.
inline void PrepareItems() {
  using game::G;
  namespace I = game::Item;
  for (const auto& [item, count] : {std::pair{I::Candy, 5}, {I::Herb, 8}, {I::Chocolate, 3}, {I::Lavender, 1},
                                    {I::MagicNut, 3}, {I::StoreroomKey, 1}, {I::SecretMemo, 1}, {I::SecretBook, 1},
                                    {I::BlueSword, 1}, {I::HolyVessel, 1}, {I::HolyStatue, 1}})
    G.ItemCount[item] = static_cast<uint8_t>(count);
}

// The hero raised to `level` as level-ups raise him (the same gains and
// spell learning, without the battle's messages), with the experience at
// which that level was reached, and full hit and magic points.
inline void RaiseHero(int level) {
  using game::Stat;
  game::HeroStats& s = game::Stats();
  for (int l = static_cast<int>(s.Value(Stat::Lv)) + 1; l <= level; ++l) {
    s.SetValue(Stat::Lv, l);
    s.SetValue(Stat::ScM, game::NextScM(l));
    if (l == 3) game::G.MaxShots = 2;
    s.AddLevelGains(game::RollLevelGains(l, plat::Rnd));
    game::LearnSpells(l, plat::Rnd, [](const game::LearnableSpell&) {});
  }
  s.SetValue(Stat::Sc, game::LevelThreshold(level - 1));
  s.SetText(Stat::Hp, s.Text(Stat::HpM));
  s.SetText(Stat::Mp, s.Text(Stat::MpM));
}

}  // namespace story
