// CPU seconds per wall second of a live battle on the SDL backend with the
// enemy phase off: the loop stepping and the 20 ms frames drawing. A spinning
// loop would give 1.0. Run under Xvfb: xvfb-run build/tools/battle-cpu [SECONDS]
// [noframes | music FILE] (noframes: the frame timer off, to see the loop
// alone; music: the real sound device and synthesiser play FILE in a loop,
// its thread counted too). It also gives how late the steps began after
// their period, in whole ticks, and each thread's own CPU (the main thread
// runs the loop; with music, SDL's audio thread renders the synthesiser).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "battle_scene.h"
#include "platform/audio.h"
#include "platform/headless/audio_log.h"
#include "platform/events.h"
#include "frame/music_player.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "state/game_state.h"
#include "platform/vb.h"

namespace {

plat::headless::AudioLog& Audio() {
  static plat::headless::AudioLog log;
  return log;
}

// Each thread's name and CPU seconds so far (the scheduler's own count, in
// nanoseconds, not the 10-ms ticks of getrusage).
std::map<std::string, std::pair<std::string, double>> ThreadCpu() {
  std::map<std::string, std::pair<std::string, double>> out;
  std::error_code ec;
  for (const auto& t : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::string name;
    double ns = 0;
    std::ifstream(t.path() / "comm") >> name;
    std::ifstream(t.path() / "schedstat") >> ns;
    out[t.path().filename().string()] = {name, ns / 1e9};
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  auto backend = plat::MakeSdlBackend();
  if (!backend) return 1;
  plat::SetBackend(backend.get());
  const bool music = argc > 3 && std::string(argv[2]) == "music";
  std::unique_ptr<plat::sdl::SdlAudio> device;
  if (music) {
    device = std::make_unique<plat::sdl::SdlAudio>();
    plat::InstallAudioBackend(device.get());
  } else {
    // A recording audio stand-in: the sound device opens and nothing sounds.
    plat::InstallAudioBackend(&Audio());
  }
  plat::Randomize(11);
  battle_measure::StartBattle('0', -1, 9);
  game::G.EnemyCount = 9;
  game::SetUpEnemies();
  plat::Pump();  // the activation: the loop starts
  game::G.EnemyAiOn = 0;
  if (music) {
    game::G.MusicBattle = argv[3];
    game::PlayMusic(game::G.MusicBattle, 1);
  }
  const bool drawFrames = !(argc > 2 && std::string(argv[2]) == "noframes");
  if (!drawFrames) game::BattleF().Timer1.SetEnabled(false);

  using Clock = std::chrono::steady_clock;
  // A second to settle (fonts, first presents), then the measured span.
  const auto settle = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < settle) plat::RunOneIteration();
  const double cpu0 = battle_measure::CpuSeconds();
  const auto threads0 = ThreadCpu();
  const auto t0 = Clock::now();
  unsigned long frames = 0, steps = 0;
  uint32_t lastStep = game::BattleF().LastStepTick;
  const uint32_t period = game::StepPeriodTicks(game::G.EnemyCount);
  std::vector<uint32_t> late;
  while (std::chrono::duration<double>(Clock::now() - t0).count() < seconds) {
    plat::RunOneIteration();
    if (game::BattleF().LastStepTick != lastStep) {
      ++steps;
      const uint32_t gap = game::BattleF().LastStepTick - lastStep;
      late.push_back(gap > period ? gap - period : 0);
      lastStep = game::BattleF().LastStepTick;
    }
    if (game::G.PopupActive[0] == 0) ++frames, game::AddPopup(1, 100, 100, 0);
    if (music && device->MidiMode() == plat::kMidiModeStopped) game::PlayMusic(game::G.MusicBattle, 1);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = battle_measure::CpuSeconds() - cpu0;
  const auto threads1 = ThreadCpu();
  std::printf("wall %.2f s, cpu %.3f s, cpu per wall second %.4f, steps %lu (%.1f/s), frames %.1f/s\n", wall, cpu,
              cpu / wall, steps, steps / wall, frames * 7 / wall);
  std::printf("per thread, cpu per wall second:");
  for (const auto& [tid, t] : threads1) {
    const auto before = threads0.find(tid);
    const double spent = t.second - (before == threads0.end() ? 0.0 : before->second.second);
    if (spent > 0) std::printf(" %s %.4f", tid == std::to_string(getpid()) ? "main" : t.first.c_str(), spent / wall);
  }
  std::printf("\n");
  std::sort(late.begin(), late.end());
  if (!late.empty())
    std::printf("steps late after their %u-tick period: median %u, p99 %u, max %u ticks\n", period,
                late[late.size() / 2], late[late.size() * 99 / 100], late.back());
  // Resident memory now and at its peak.
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (!std::strncmp(line, "VmRSS", 5) || !std::strncmp(line, "VmHWM", 5)) std::printf("%s", line);
    std::fclose(f);
  }
  plat::SetBackend(nullptr);
  return 0;
}
