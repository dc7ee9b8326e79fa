/*
 * Returns the program's globals to their starting values, the platform's first, then the game's
 * own.
 */
#include "app/program_state.h"

#include "battle/register_battle.h"
#include "field/message_window.h"
#include "field/scene_view.h"
#include "frame/help.h"
#include "platform/program.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/hooks.h"
#include "state/scenes.h"

void ResetProgramState() {
  plat::ResetPlatformState();

  // Assigned over, not replaced, so a reference held to G stays valid.
  game::G = game::GameState{};
  game::Stats() = game::HeroStats{};
  game::ResetScenes();
  game::ResetHooks();
  game::ResetBattleStatics();
  game::SetHelpFile("");
  game::SetStepFrameProbe(nullptr);
  game::ResetLastMessageText();
}
