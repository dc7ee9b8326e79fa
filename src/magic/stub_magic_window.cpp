// Stand-ins until the magic window is merged.
#include "battle/magic_calls.h"

namespace game {

void ClearMagicWindow() {}
void ShowMagicWindowAgain() {}

}  // namespace game
