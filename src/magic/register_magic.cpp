/*
 * Ties the item and magic windows' open functions to their tools, so OpenTool can reach them.
 */
#include "magic/register_magic.h"

#include "magic/item_f.h"
#include "magic/maho_f.h"
#include "state/scenes.h"

namespace game {

void RegisterMagicTools() {
  RegisterTool(Tool::Items, OpenItemWindow);
  RegisterTool(Tool::Magic, OpenMagicWindow);
}

}  // namespace game
