// Measures the live desktop's CPU use under a fixed load.
//   idle:   the bar and a still window, a 1 s timer that changes nothing
//           (the play clock's kind): the loop should sleep throughout.
//   battle: the demo scene, a 20 ms timer redrawing a 417x449 picture and a
//           10 ms step loop that pumps at every step.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/demo.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/sdl/sdl_backend.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class Clock : public plat::Form {
 public:
  Clock() : Form("TimeF", 10, 10, plat::FrameStyle::None, "0"), timer1(*this, "Timer1", 1000, true) {
    timer1.onTimer = [this] { ++ticks; };
  }
  plat::TimerControl timer1;
  int ticks = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "battle";
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
  if (mode != "idle" && mode != "battle") {
    std::fprintf(stderr, "usage: parvelin-livecpu idle|battle [SECONDS]\n");
    return 2;
  }
  auto backend = plat::MakeSdlBackend();
  if (!backend) return 1;
  plat::SetBackend(backend.get());
  Clock clock;
  plat::Demo& demo = plat::TheDemo();
  if (mode == "battle") {
    plat::StartDemo();
  } else {
    clock.Load();
    demo.bar.Show();
    demo.list.Show();
  }
  using Wall = std::chrono::steady_clock;
  const auto settle = Wall::now() + std::chrono::seconds(1);
  while (Wall::now() < settle) plat::RunOneIteration();
  const double cpu0 = CpuSeconds();
  const auto start = Wall::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  while (Wall::now() < end) plat::RunOneIteration();
  const double wall = std::chrono::duration<double>(Wall::now() - start).count();
  std::printf("%s: %.4f CPU seconds per wall second over %.1f s (%d frames drawn)\n", mode.c_str(),
              (CpuSeconds() - cpu0) / wall, wall, demo.scene.frames);
  plat::SetBackend(nullptr);
  return 0;
}
