// DrawMap of the flight window over a varied world beside a memcpy of the
// view's 400 x 400 pixels, and the count of allocations per view (every
// operator new of the program is counted while a view is drawn).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "field/sky_f.h"
#include "field/world_map.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "state/game_state.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counted, then taken from malloc; every delete gives it back to free. (The
// compiler cannot see that the two replaced functions pair up.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Sky {
  plat::HeadlessBackend backend;
  Sky() {
    plat::SetBackend(&backend);
    std::string map(game::kWorldWidth * game::kWorldHeight, '0');
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<char>('0' + (i * 7 + i / 200) % 9);
    game::G.WorldMap = map;
    game::G.WorldPos = 15100;
    game::G.FlightFacing = 4;
    game::SkyF().Load();
    game::SkyF().DrawMap();
  }
};

Sky& TheSky() {
  static Sky s;
  return s;
}

void BM_DrawMap(benchmark::State& state) {
  TheSky();
  long views = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    game::G.WorldPos = static_cast<int16_t>(15100 + (views++ % 50));
    game::SkyF().DrawMap();
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_view"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(views));
}
BENCHMARK(BM_DrawMap)->Unit(benchmark::kMicrosecond);

// The view's bytes copied once.
void BM_MemcpyView(benchmark::State& state) {
  std::vector<uint32_t> a(400 * 400, 1), b(400 * 400);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
