// The floor under a live battle on this display: a loop that does none of the
// battle's work, only what its timing asks of any program. It wakes on the
// battle's step period (nine enemies), sleeping between, and at every step
// that falls on or after a 20 ms frame it puts an N x N square into a window
// through one MIT-SHM image, as the SDL backend presents: the completion of
// the last put taken first, then the put, then a flush. It prints the CPU
// seconds per wall second (the scheduler's own count, as battle-cpu's
// per-thread figures). Not a test; run it under Xvfb:
//   parvelin-x11-floor [SECONDS] [SIDE]   (SIDE 0: the wakes alone)
// The game's header first: Xlib's macros would change its names.
#include "battle/battle_f.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

double RunSeconds() {
  double ns = 0;
  std::ifstream("/proc/self/schedstat") >> ns;
  return ns / 1e9;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  const int side = argc > 2 ? std::atoi(argv[2]) : 100;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 800, 600, 0, 0, 0);
  XMapWindow(d, w);
  XSync(d, False);
  XShmSegmentInfo info{};
  XImage* img = XShmCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                                nullptr, &info, 800, 600);
  if (!XShmQueryExtension(d) || !img || img->bits_per_pixel != 32) {
    std::fprintf(stderr, "no 32-bit MIT-SHM image on this display\n");
    return 1;
  }
  info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * 600, IPC_CREAT | 0600);
  info.shmaddr = img->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
  info.readOnly = True;
  XShmAttach(d, &info);
  XSync(d, False);
  shmctl(info.shmid, IPC_RMID, nullptr);
  const GC gc = XCreateGC(d, w, 0, nullptr);
  const int completion = XShmGetEventBase(d) + ShmCompletion;
  const long periodNs = 1000000L * static_cast<long>(game::StepPeriodTicks(9));

  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  const double run0 = RunSeconds(), t0 = Now();
  double lastFrame = t0;
  bool pending = false;
  long wakes = 0, frames = 0;
  const int n = side < 0 ? 0 : (side > 400 ? 400 : side);
  while (Now() - t0 < seconds) {
    next.tv_nsec += periodNs;
    if (next.tv_nsec >= 1000000000L) next.tv_nsec -= 1000000000L, ++next.tv_sec;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
    }
    ++wakes;
    if (n == 0 || Now() - lastFrame < 0.02) continue;
    lastFrame += 0.02;
    ++frames;
    XEvent e;
    while (pending) {
      XNextEvent(d, &e);
      if (e.type == completion) pending = false;
    }
    for (int y = 0; y < n; ++y)
      std::memset(img->data + static_cast<size_t>(100 + y) * img->bytes_per_line + 400, static_cast<int>(frames),
                  static_cast<size_t>(n) * 4);
    XShmPutImage(d, w, gc, img, 100, 100, 100, 100, static_cast<unsigned>(n), static_cast<unsigned>(n), True);
    pending = true;
    XFlush(d);
  }
  const double wall = Now() - t0;
  std::printf("cpu per wall second %.4f: %.1f wakes/s, %.1f pictures/s of %d x %d\n", (RunSeconds() - run0) / wall,
              static_cast<double>(wakes) / wall, static_cast<double>(frames) / wall, n, n);
  XShmDetach(d, &info);
  shmdt(info.shmaddr);
  XCloseDisplay(d);
  return 0;
}
