/*
 * Ties the field's four scene ids to their windows and fills the two start-up hooks.
 */
#include "field/register_field.h"

#include "field/dang_f.h"
#include "field/main_f.h"
#include "field/mati_f.h"
#include "field/sky_f.h"
#include "state/hooks.h"
#include "state/scenes.h"

namespace game {

void RegisterFieldScenes() {
  RegisterScene(Scene::WorldMap, MainF());
  RegisterScene(Scene::Town, MatiF());
  RegisterScene(Scene::Dungeon, DangF());
  // SkyF() builds the flight window if this is its first use.
  RegisterScene(Scene::Flight, SkyF());
  SetHook(Hook::StartNewGame, StartNewGame);
  SetHook(Hook::ResumeAfterLoad, ResumeAfterLoad);
}

}  // namespace game
