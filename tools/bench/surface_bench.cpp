// A battle frame: background copy, ten masked 40x40 sprites, fifty 10x10
// boxes, two lines of text and the copy to the visible field; beside it a
// memcpy of as many bytes as the frame moves in whole-surface copies.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/surface.h"

namespace {

constexpr int kW = 417, kH = 449;

struct Scene {
  plat::Image background{kW, kH, plat::Rgb(0, 128, 0)};
  plat::Surface sheet{200, 200, 0};      // pictures: shapes on white
  plat::Surface sheetMask{200, 200, 0};  // masks: white shapes on black
  plat::Surface hikei{kW, kH, 0};
  plat::Surface main{kW, kH, 0};

  Scene() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) background.At(x, y) = plat::Rgb(x & 255, y & 255, 64);
    sheet.SetAutoRedraw(true);
    sheetMask.SetAutoRedraw(true);
    sheet.FilledBox(0, 0, 199, 199, 0xFFFFFF);
    sheet.fillStyle = plat::FillStyle::Solid;
    sheet.fillColor = plat::Rgb(200, 40, 40);
    sheetMask.fillStyle = plat::FillStyle::Solid;
    sheetMask.fillColor = 0xFFFFFF;
    for (int i = 0; i < 5; ++i) {
      sheet.Circle(20 + 40 * i, 20, 16, 0);
      sheetMask.Circle(20 + 40 * i, 20, 16, 0xFFFFFF);
    }
    hikei.SetAutoRedraw(true);
    hikei.font.points = 14.25;
    hikei.font.bold = true;
  }

  void Frame() {
    hikei.BitBlt(0, 0, kW, kH, background, 0, 0, plat::Rop::SrcCopy);
    for (int i = 0; i < 10; ++i) {
      const int x = 13 + i * 37, y = 40 + (i * 53) % 360, cell = (i % 5) * 40;
      hikei.BitBlt(x, y, 40, 40, sheetMask, cell, 0, plat::Rop::SrcPaint);
      hikei.BitBlt(x, y, 40, 40, sheet, cell, 0, plat::Rop::SrcAnd);
    }
    for (int i = 0; i < 50; ++i) {
      const double x = (i * 71) % 400, y = (i * 29) % 430;
      hikei.FilledBox(x, y, x + 9, y + 9, plat::Rgb(255, 255, 0));
    }
    hikei.currentX = 5;
    hikei.currentY = 400;
    hikei.PrintColored("ＨＰ 120/150  ＭＰ 30/40", 0xFFFFFF);
    hikei.PrintColored("敵をたおした！", 0xFFFFFF);
    main.BitBlt(0, 0, kW, kH, hikei, 0, 0, plat::Rop::SrcCopy);
  }
};

void BM_BattleFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Frame();
    benchmark::DoNotOptimize(scene.main.Screen().pixels.data());
  }
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// The two whole-field copies of a frame as raw memcpy.
void BM_MemcpyTwoFields(benchmark::State& state) {
  std::vector<uint32_t> a(kW * kH, 1), b(kW * kH), c(kW * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
    std::memcpy(c.data(), b.data(), b.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyTwoFields)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
