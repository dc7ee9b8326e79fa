// The item and magic windows registered with the scene seam as the tools
// the A and S keys open.
#pragma once

namespace game {

void RegisterMagicTools();

}  // namespace game
