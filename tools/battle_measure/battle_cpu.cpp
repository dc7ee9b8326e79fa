// CPU seconds per wall second of a live battle on the SDL backend with the
// enemy phase off: the loop stepping and the 20 ms frames drawing. A spinning
// loop would give 1.0. Run under Xvfb: xvfb-run build/tools/battle-cpu [SECONDS]
// [noframes] (noframes: the frame timer off, to see the loop alone).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle_scene.h"
#include "platform/audio.h"
#include "platform/headless/audio_log.h"
#include "platform/events.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/vb.h"

namespace {

plat::headless::AudioLog& Audio() {
  static plat::headless::AudioLog log;
  return log;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  auto backend = plat::MakeSdlBackend();
  if (!backend) return 1;
  plat::SetBackend(backend.get());
  // A recording audio stand-in: the sound device opens and nothing sounds.
  plat::InstallAudioBackend(&Audio());
  plat::Randomize(11);
  battle_measure::StartBattle('0', -1, 9);
  game::G.EnemyCount = 9;
  game::SetUpEnemies();
  plat::Pump();  // the activation: the loop starts
  game::G.EnemyAiOn = 0;
  const bool drawFrames = !(argc > 2 && std::string(argv[2]) == "noframes");
  if (!drawFrames) game::BattleF().Timer1.SetEnabled(false);

  using Clock = std::chrono::steady_clock;
  // A second to settle (fonts, first presents), then the measured span.
  const auto settle = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < settle) plat::RunOneIteration();
  const double cpu0 = battle_measure::CpuSeconds();
  const auto t0 = Clock::now();
  unsigned long frames = 0, steps = 0;
  uint32_t lastStep = game::BattleF().LastStepTick;
  while (std::chrono::duration<double>(Clock::now() - t0).count() < seconds) {
    plat::RunOneIteration();
    if (game::BattleF().LastStepTick != lastStep) ++steps, lastStep = game::BattleF().LastStepTick;
    if (game::G.PopupActive[0] == 0) ++frames, game::AddPopup(1, 100, 100, 0);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = battle_measure::CpuSeconds() - cpu0;
  std::printf("wall %.2f s, cpu %.3f s, cpu per wall second %.4f, steps %lu (%.1f/s), frames %.1f/s\n", wall, cpu,
              cpu / wall, steps, steps / wall, frames * 7 / wall);
  plat::SetBackend(nullptr);
  return 0;
}
