#include "app/register_game.h"

#include "assets/pictures.h"
#include "battle/register_battle.h"
#include "field/register_field.h"
#include "frame/bar.h"
#include "frame/help.h"
#include "frame/start_up.h"
#include "magic/register_magic.h"
#include "platform/events.h"
#include "platform/program.h"

// Each folder registers its own scene windows, tool windows and the start-up
// hooks it provides to the folders below it.
void RegisterGameScenes() {
  game::RegisterBattleScene();
  game::RegisterMagicTools();
  game::RegisterFieldScenes();
}

// The start-up is the program's entry; F1 opens the help window; closing the
// real window asks the bar's quit question and shuts down on Yes. The battle
// loop's step hook is set by the battle window when its loop starts.
void RegisterGame() {
  RegisterGameScenes();
  plat::SetProgramEntry(game::RunStartUp);
  plat::SetHelpHook(game::ShowHelp);
  plat::SetCloseHook([] { game::EndF().QuitClick(); });
}

void DecodeStartUpPicturesAhead() {
  // The title first: it is shown first, the others only past the prologue.
  assets::DecodeAhead({"Title"});
  assets::DecodeAhead({"MainF.Hikei", "World", "Kyara", "KyaraK", "TekiBit", "TekiBitK", "BossPic", "Syogai",
                       "SyogaiK", "ItemPic", "TTamaPic", "PTamaPic", "BashiPic"});
}
