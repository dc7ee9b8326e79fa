// The game's entry point: starts the program on the SDL backend.
#include "app/register_game.h"
#include "platform/program.h"
#include "platform/sdl/sdl_backend.h"

int main() {
  auto backend = plat::MakeSdlBackend();
  if (!backend) return 1;
  plat::SetBackend(backend.get());
  RegisterGame();
  const int code = plat::RunProgram();
  plat::SetBackend(nullptr);
  return code;
}
