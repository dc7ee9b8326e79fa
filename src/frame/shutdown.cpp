/*
 * Unloading comes first because the throw ends the function at once.
 */
#include "frame/shutdown.h"

#include "frame/start_up.h"
#include "platform/vb.h"

namespace game {

void Shutdown() {
  Jingle().Unload();
  throw plat::ProgramEnd{};
}

}  // namespace game
