// What the chapters' development tests share: the state a chapter starts
// from, written straight into the game (never in the whole-game run), and
// the program's own end once the chapter is played.
#pragma once

#include <string>
#include <vector>

#include "field/world_map.h"
#include "platform/msgbox.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "state/level_table.h"
#include "story_player.h"

namespace story {

// Sets story flags 0 to lastFlag and takes the treasures listed, with the
// world cells the story has opened by then (the desert south-east cave once
// the king's quest is accepted, the magma cave once the statue is found).
inline void PrepareStory(int lastFlag, const std::vector<int>& treasures) {
  using game::G;
  for (int f = 0; f <= lastFlag; ++f) G.StoryFlags[f] = game::kFlagSet;
  for (int t : treasures) G.TreasureTaken[t] = game::kFlagSet;
  if (game::IsSet(G.StoryFlags[game::StoryFlag::KingQuestAccepted])) game::PatchCell(G.WorldMap, 25047, '7');
  if (game::IsSet(G.StoryFlags[game::StoryFlag::HolyStatueFound])) game::PatchCell(G.WorldMap, 25716, '7');
}

// Gives the hero the statistics of an average climb to `level` from the
// new game's (each level-up's gains at their mean) and the spells learned
// for certain by then.
inline void PrepareHero(int level) {
  using game::Stat;
  game::HeroStats& s = game::Stats();
  long hp = s.Value(Stat::HpM), mp = s.Value(Stat::MpM), kou = s.Value(Stat::Kou), bou = s.Value(Stat::Bou);
  for (int l = static_cast<int>(s.Value(Stat::Lv)) + 1; l <= level; ++l) {
    hp += 5 * l / 2 + 1;
    mp += 2 * l + 1;
    kou += l + 1;
    bou += l + 1;
  }
  s.SetText(Stat::Lv, std::to_string(level));
  s.SetText(Stat::ScM, std::to_string(game::NextScM(level)));
  s.SetText(Stat::Sc, std::to_string(level > 1 ? game::LevelThreshold(level - 1) : 0));
  s.SetText(Stat::HpM, std::to_string(hp));
  s.SetText(Stat::Hp, std::to_string(hp));
  s.SetText(Stat::MpM, std::to_string(mp));
  s.SetText(Stat::Mp, std::to_string(mp));
  s.SetText(Stat::Kou, std::to_string(kou));
  s.SetText(Stat::Bou, std::to_string(bou));
  for (const game::LearnableSpell& spell : game::kLearnableSpells)
    if (spell.firstLevel + spell.spread <= level) game::G.MagicLearned[spell.id] = game::kFlagSet;
}

// Ends the program as a player does: the close box and Yes to the question.
inline void QuitProgram(StoryPlayer& p) {
  p.Close();
  p.Until([] { return plat::OpenMsgBox() != nullptr; }, 5000, "the quit question");
  p.FinalKey(plat::key::Enter, 5000);
}

}  // namespace story
