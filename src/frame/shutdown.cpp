#include "frame/shutdown.h"

#include "frame/jingle.h"
#include "platform/vb.h"

namespace game {

void Shutdown() {
  Jingle().Unload();
  throw plat::ProgramEnd{};
}

}  // namespace game
