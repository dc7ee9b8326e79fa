// Stand-ins until the battle commands' mouse handling is merged.
#include "battle/battle_phases.h"

namespace game {

void BattleMainMouseMove(int, int) {}
void BattleMainClick() {}

}  // namespace game
