#include "app/program_state.h"

#include "battle/register_battle.h"
#include "field/scene_view.h"
#include "frame/help.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/program.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/hooks.h"
#include "state/scenes.h"

void ResetProgramState() {
  plat::ResetDesktop();
  plat::ResetEvents();
  plat::ClearMsgLog();
  plat::SetMsgResponder(nullptr);
  plat::SetStepHook(nullptr);
  plat::SetHelpHook(nullptr);
  plat::SetCloseHook(nullptr);
  plat::SetProgramEntry(nullptr);
  plat::ResetRandomGenerator();

  game::G = game::GameState{};
  game::Stats() = game::HeroStats{};
  game::ResetScenes();
  game::ResetHooks();
  game::ResetBattleStatics();
  game::SetHelpFile("");
  game::SetStepFrameProbe(nullptr);
}
