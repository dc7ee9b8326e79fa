#include "app/register_game.h"

#include "field/dang_f.h"
#include "frame/help.h"
#include "frame/jingle.h"
#include "frame/shutdown.h"
#include "platform/events.h"
#include "platform/program.h"
#include "state/scenes.h"

// The start-up is the program's entry; F1 opens the help window; closing the
// real window runs the shutdown without asking. The battle loop's step hook is
// set by the battle window when its loop starts.
void RegisterGame() {
  plat::SetProgramEntry(game::RunStartUp);
  plat::SetHelpHook(game::ShowHelp);
  plat::SetCloseHook([] { game::Shutdown(); });
  game::RegisterScene(game::Scene::Dungeon, game::DangF());
}
