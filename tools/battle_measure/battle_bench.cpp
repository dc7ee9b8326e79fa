// The battle frame: DrawKyara for a full battle (nine enemies, fifty shots of
// each side, ten floating numbers, the panel and the message strip) beside a
// memcpy of the field's bytes, in the same run. Build Release, no sanitizer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle_scene.h"
#include "platform/audio.h"
#include "platform/headless/audio_log.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "state/hero_stats.h"

namespace {

plat::headless::AudioLog& Audio() {
  static plat::headless::AudioLog log;
  return log;
}

struct World {
  plat::HeadlessBackend backend;
  World() {
    plat::SetBackend(&backend);
    // A recording audio stand-in: the sound device opens and nothing sounds.
    plat::InstallAudioBackend(&Audio());
    plat::Randomize(5);
    battle_measure::StartBattle('0');
    battle_measure::FillBattle();
    game::SetInfoMessage("カレハに 123 のダメージ！");
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_DrawKyaraFullBattle(benchmark::State& state) {
  TheWorld();
  for (auto _ : state) {
    battle_measure::KeepNumbers();
    game::G.InfoMessageTime = plat::Timer();  // the strip stays up
    game::BattleF().DrawKyara();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawKyaraFullBattle)->Unit(benchmark::kMicrosecond);

// The same frame with the whole field copied and cleared every time (the
// reference the redraw by parts matches).
void BM_DrawKyaraWholeFieldRedraw(benchmark::State& state) {
  TheWorld();
  game::BattleF().redrawWhole = true;
  for (auto _ : state) {
    battle_measure::KeepNumbers();
    game::G.InfoMessageTime = plat::Timer();
    game::BattleF().DrawKyara();
    benchmark::ClobberMemory();
  }
  game::BattleF().redrawWhole = false;
}
BENCHMARK(BM_DrawKyaraWholeFieldRedraw)->Unit(benchmark::kMicrosecond);

// A quieter frame: the nine enemies, ten shots of each side, the numbers,
// the panel and the strip.
void BM_DrawKyaraTenShots(benchmark::State& state) {
  TheWorld();
  uint8_t hero[50], enemy[50];
  for (int s = 0; s < 50; ++s) {
    hero[s] = game::G.ShotDir[s], enemy[s] = game::G.EnemyShotDir[s];
    if (s >= 10) game::G.ShotDir[s] = game::G.EnemyShotDir[s] = 0;
  }
  for (auto _ : state) {
    battle_measure::KeepNumbers();
    game::G.InfoMessageTime = plat::Timer();
    game::BattleF().DrawKyara();
    benchmark::ClobberMemory();
  }
  for (int s = 0; s < 50; ++s) game::G.ShotDir[s] = hero[s], game::G.EnemyShotDir[s] = enemy[s];
}
BENCHMARK(BM_DrawKyaraTenShots)->Unit(benchmark::kMicrosecond);

// The full battle with the panel changing every frame (the hit points go
// down by one each time), so the whole panel is drawn every time.
void BM_DrawKyaraPanelChanging(benchmark::State& state) {
  TheWorld();
  game::HeroStats& st = game::Stats();
  const std::string hp = st.Text(game::Stat::Hp), hpM = st.Text(game::Stat::HpM);
  st.SetText(game::Stat::HpM, "30000");
  long v = 20000;
  for (auto _ : state) {
    battle_measure::KeepNumbers();
    game::G.InfoMessageTime = plat::Timer();
    st.SetValue(game::Stat::Hp, v = v > 10000 ? v - 1 : 20000);
    game::BattleF().DrawKyara();
    benchmark::ClobberMemory();
  }
  st.SetText(game::Stat::HpM, hpM);
  st.SetText(game::Stat::Hp, hp);
}
BENCHMARK(BM_DrawKyaraPanelChanging)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfTheField(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(game::kFieldW) * game::kFieldH * sizeof(plat::Color);
  std::vector<char> a(bytes, 1), b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyOfTheField)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
