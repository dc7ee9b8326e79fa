/*
 * Plays out a level-up once the statistics store reports it through a hook. LevelUpSteps applies
 * the gains with SttsUp, announces the level, then lets Oboeruka announce new spells. Both
 * announcements hold the game still and then return to the battle music.
 */
#include "battle/level_up.h"

#include <string>

#include "battle/battle_end.h"
#include "battle/battle_f.h"
#include "frame/music_player.h"
#include "state/magic_table.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/level_table.h"

namespace game {

void SttsUp() {
  HeroStats& stats = Stats();
  stats.AddLevelGains(RollLevelGains(static_cast<int>(stats.Value(Stat::Lv)), plat::Rnd));
}

void Oboeruka() {
  LearnSpells(static_cast<int>(Stats().Value(Stat::Lv)), plat::Rnd, [](const LearnableSpell& spell) {
    SetInfoMessage(std::string("Fenuは、") + MagicTable[spell.id].messageName + "を覚えた！！");
    FrameBeforeStandStill();
    plat::Pump();
    PlayMusic(G.MusicLearned, 0);
    plat::Wait(1);
    PlayMusic(G.MusicBattle, 1);
  });
}

void LevelUpSteps(int newLevel) {
  PlayMusic(G.MusicLevelUp, 0);
  SttsUp();
  const std::string level = std::to_string(newLevel);
  SetInfoMessage(newLevel == kMaxLevel ? "Fenuは、レベルが" + level + "（MAX)に上がった！！"
                                       : "Fenuは、レベルが" + level + "に上がった！！");
  // The frame is drawn and events pumped before the wait, so that the message is visible during
  // the stand-still.
  FrameBeforeStandStill();
  plat::Pump();
  plat::Wait(2);
  PlayMusic(G.MusicBattle, 1);
  Oboeruka();
}

void WireLevelUp() { Stats().SetLevelUpHook(LevelUpSteps); }

}  // namespace game
