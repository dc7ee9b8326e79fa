// The live backend: one SDL window showing the desktop with sharp scaling,
// the real clocks and the OS input.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace plat {

// Opens the window; null (with a message on stderr) if SDL cannot start.
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace plat
