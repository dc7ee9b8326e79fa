// Stand-in until the blue sword's animation is merged.
#include "battle/battle_end.h"

namespace game {

void Item7Anime() {}

}  // namespace game
