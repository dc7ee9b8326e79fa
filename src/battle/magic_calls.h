// The operations of the spells and items that the battle calls. They are
// defined with the spells and items (src/magic/), which are built above the
// battle, so the battle declares them here and never includes the magic
// folder's windows.
#pragma once

namespace game {

}  // namespace game
