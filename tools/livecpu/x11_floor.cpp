// The floor under a live battle on this display: a loop that does none of the
// battle's work, only what its timing asks of any program. It wakes on the
// battle's step period (nine enemies), sleeping between, and at every step
// that falls on or after a 20 ms frame it puts an N x N square into a window
// through one MIT-SHM image, as the SDL backend presents (over XCB): the
// completion of the last put taken first, then the put, then a flush. It
// prints the CPU seconds per wall second (the scheduler's own count, as
// battle-cpu's per-thread figures). Not a test; run it under Xvfb:
//   parvelin-x11-floor [SECONDS] [SIDE]   (SIDE 0: the wakes alone)
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "battle/battle_f.h"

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
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 800, 600, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  xcb_map_window(c, w);
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!shm || !shm->present || screen->root_depth < 24) {
    std::fprintf(stderr, "no 32-bit MIT-SHM image on this display\n");
    return 1;
  }
  const int shmid = shmget(IPC_PRIVATE, 800 * 600 * 4, IPC_CREAT | 0600);
  char* data = static_cast<char*>(shmat(shmid, nullptr, 0));
  const xcb_shm_seg_t seg = xcb_generate_id(c);
  std::free(xcb_request_check(c, xcb_shm_attach_checked(c, seg, static_cast<uint32_t>(shmid), 1)));
  shmctl(shmid, IPC_RMID, nullptr);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, w, 0, nullptr);
  const int completion = shm->first_event + XCB_SHM_COMPLETION;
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
    auto take = [&](xcb_generic_event_t* e) {
      if ((e->response_type & 0x7f) == completion) pending = false;
      std::free(e);
    };
    xcb_generic_event_t* e = nullptr;
    while (pending && (e = xcb_poll_for_event(c))) take(e);
    while (pending && (e = xcb_wait_for_event(c))) take(e);
    pending = false;
    for (int y = 0; y < n; ++y)
      std::memset(data + static_cast<size_t>(100 + y) * 800 * 4 + 400, static_cast<int>(frames),
                  static_cast<size_t>(n) * 4);
    xcb_shm_put_image(c, w, gc, 800, 600, 100, 100, static_cast<uint16_t>(n), static_cast<uint16_t>(n), 100, 100,
                      screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 1, seg, 0);
    pending = true;
    xcb_flush(c);
  }
  const double wall = Now() - t0;
  std::printf("cpu per wall second %.4f: %.1f wakes/s, %.1f pictures/s of %d x %d\n", (RunSeconds() - run0) / wall,
              static_cast<double>(wakes) / wall, static_cast<double>(frames) / wall, n, n);
  xcb_shm_detach(c, seg);
  xcb_flush(c);
  shmdt(data);
  xcb_disconnect(c);
  return 0;
}
