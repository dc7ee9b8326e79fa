/*
 * Keeps the unowned pointer to the current platform backend.
 */
#include "platform/backend.h"

#include "platform/vb.h"

namespace plat {

namespace {
Backend* g_backend = nullptr;
}

void SetBackend(Backend* backend) { g_backend = backend; }
bool HasBackend() { return g_backend != nullptr; }
Backend& CurrentBackend() {
  // Unlike Audio there is no silent substitute: a call before SetBackend, or after it is reset to
  // null, throws.
  if (!g_backend) throw FatalError{"no platform backend"};
  return *g_backend;
}

}  // namespace plat
