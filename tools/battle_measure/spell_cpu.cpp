// CPU seconds per wall second and frame times of a live spell animation on
// the SDL backend (not a test). The spell is cast from a stock slot in a
// battle with six enemies; the cast runs inside the click as in the game.
// Run under Xvfb: xvfb-run build/tools/spell-cpu SPELL_ID [SPELL_ID...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle_phases.h"
#include "state/hero_stats.h"
#include "battle_scene.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/headless/audio_log.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/vb.h"

namespace {

using Clock = std::chrono::steady_clock;

plat::headless::AudioLog& Audio() {
  static plat::headless::AudioLog log;
  return log;
}


// The SDL backend with the moment of every picture recorded.
class Recording : public plat::Backend {
 public:
  explicit Recording(plat::Backend& real) : real_(real) {}
  double NowMs() override { return real_.NowMs(); }
  uint32_t Ticks() override { return real_.Ticks(); }
  double SecondsOfDay() override { return real_.SecondsOfDay(); }
  void Poll(std::vector<plat::InputEvent>& out) override { real_.Poll(out); }
  void SleepUntil(double deadlineMs) override { real_.SleepUntil(deadlineMs); }
  void WaitEventUntil(double deadlineMs) override { real_.WaitEventUntil(deadlineMs); }
  void Present(const plat::Image& desktop) override {
    real_.Present(desktop);
    Mark();
  }
  void PresentPart(const plat::Image& desktop, int x, int y, int w, int h) override {
    real_.PresentPart(desktop, x, y, w, h);
    Mark();
  }
  void PaceFrame(double lastPresentMs) override { real_.PaceFrame(lastPresentMs); }
  void OpenHelp(const std::string& path) override { real_.OpenHelp(path); }
  void PumpCost() override { real_.PumpCost(); }
  std::vector<double> presents;  // wall seconds

 private:
  void Mark() { presents.push_back(std::chrono::duration<double>(Clock::now().time_since_epoch()).count()); }
  plat::Backend& real_;
};


}  // namespace

int main(int argc, char** argv) {
  std::vector<int> spells;
  for (int i = 1; i < argc; ++i) spells.push_back(std::atoi(argv[i]));
  if (spells.empty()) spells = {13, 10, 20};
  auto sdl = plat::MakeSdlBackend();
  if (!sdl) return 1;
  Recording backend(*sdl);
  plat::SetBackend(&backend);
  plat::InstallAudioBackend(&Audio());
  plat::Randomize(5);
  game::HeroStats& s = game::Stats();
  s.SetValue(game::Stat::MpM, 999);
  s.SetValue(game::Stat::Mp, 999);
  s.SetValue(game::Stat::Lv, 20);
  battle_measure::StartBattle('0', -1, 3);
  plat::Pump();  // the activation
  const auto settle = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < settle) plat::RunOneIteration();
  for (int id : spells) {
    battle_measure::SpellTargets();
    s.SetValue(game::Stat::Mp, 999);
    s.MSt[0].Set("spell", std::to_string(id));
    game::BattleKeyPress('e');
    game::BattleMainMouseMove(330, 220);
    plat::Pump();
    backend.presents.clear();
    const double cpu0 = battle_measure::CpuSeconds();
    const auto t0 = Clock::now();
    game::BattleMainClick();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = battle_measure::CpuSeconds() - cpu0;
    // Frame times: the gaps between pictures, leaving out the spell's own
    // waits of half a second and more.
    std::vector<double> gaps;
    for (size_t i = 1; i < backend.presents.size(); ++i) {
      const double g = backend.presents[i] - backend.presents[i - 1];
      if (g < 0.4) gaps.push_back(g);
    }
    std::sort(gaps.begin(), gaps.end());
    const double longest = gaps.empty() ? 0 : gaps.back();
    const double p99 = gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100];
    int late = 0;
    for (double g : gaps) late += g > 1.5 / 60;
    std::printf(
        "spell %2d: wall %.2f s, cpu %.3f s, cpu per wall second %.3f, %zu pictures, frame time median %.1f ms, "
        "99%% %.1f ms, longest %.1f ms, %d over 25 ms\n",
        id, wall, cpu, cpu / wall, backend.presents.size(), gaps.empty() ? 0 : gaps[gaps.size() / 2] * 1000,
        p99 * 1000, longest * 1000, late);
  }
  plat::SetBackend(nullptr);
  return 0;
}
