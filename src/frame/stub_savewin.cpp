/*
 * Both screen functions return at once and show nothing.
 */
#include "frame/fenu_load.h"
#include "frame/fenu_save.h"

namespace game {

void ShowLoadScreen() {}
void ShowSaveScreen() {}

}  // namespace game
