#include "app/register_game.h"

#include "field/dang_f.h"
#include "field/main_f.h"
#include "field/mati_f.h"
#include "frame/end_f.h"
#include "frame/help.h"
#include "frame/jingle.h"
#include "magic/register_magic.h"
#include "platform/events.h"
#include "platform/program.h"
#include "state/scenes.h"

// The start-up is the program's entry; F1 opens the help window; closing the
// real window asks the bar's quit question and shuts down on Yes. The battle
// loop's step hook is set by the battle window when its loop starts.
void RegisterGame() {
  game::RegisterScene(game::Scene::WorldMap, game::MainF());
  game::RegisterScene(game::Scene::Town, game::MatiF());
  game::RegisterScene(game::Scene::Dungeon, game::DangF());
  game::RegisterMagicTools();
  plat::SetProgramEntry(game::RunStartUp);
  plat::SetHelpHook(game::ShowHelp);
  plat::SetCloseHook([] { game::EndF().QuitClick(); });
}
