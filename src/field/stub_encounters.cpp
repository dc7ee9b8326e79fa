#include "field/encounters.h"

namespace game {

void MapEncounterStep() {}

}  // namespace game
