// The game's entry point: starts the program on the SDL backend with the
// music and sound on SDL_mixer.
#include "app/register_game.h"
#include "platform/audio.h"
#include "platform/program.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text.h"

// In sanitized builds: the leaks inside system libraries are not ours, so a
// clean run exits with its own code.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libSDL2\nleak:libfluidsynth\nleak:libdbus\nleak:libX11\nleak:libharfbuzz\n";
}

int main() {
  DecodeStartUpPicturesAhead();  // while SDL starts
  auto backend = plat::MakeSdlBackend();
  if (!backend) return 1;
  // After the backend, which sets the environment for SDL: no other thread
  // may read the environment while it is changed.
  plat::text::ResolveFacesAhead();  // while the sound and the start-up are set up
  plat::SetBackend(backend.get());
  plat::sdl::SdlAudio audio;
  plat::InstallAudioBackend(&audio);
  RegisterGame();
  const int code = plat::RunProgram();
  plat::InstallAudioBackend(nullptr);
  plat::SetBackend(nullptr);
  return code;
}
