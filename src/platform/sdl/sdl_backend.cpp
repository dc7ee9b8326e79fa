#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/events.h"
#include "platform/forms.h"
#include "platform/present.h"
#include "platform/sdl/window_copy.h"
#include "platform/sdl/x11_present.h"

namespace plat {

namespace {

// The keypad gives digits with Num Lock on, else the keys printed under them.
int KeypadKey(SDL_Keycode k, bool numLock) {
  static const int digits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                               SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
  static const int moves[] = {key::Insert, key::End, key::Down, key::PageDown, key::Left,
                              key::Clear, key::Right, key::Home, key::Up, key::PageUp};
  for (int i = 0; i < 10; ++i)
    if (k == digits[i]) return numLock ? key::Numpad0 + i : moves[i];
  if (k == SDLK_KP_PERIOD) return numLock ? 110 : key::Delete;
  return 0;
}

int VbKey(SDL_Keycode k, Uint16 mod) {
  if (int kp = KeypadKey(k, (mod & KMOD_NUM) != 0)) return kp;
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return key::F1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_LEFT: return key::Left;
    case SDLK_UP: return key::Up;
    case SDLK_RIGHT: return key::Right;
    case SDLK_DOWN: return key::Down;
    case SDLK_RETURN: case SDLK_KP_ENTER: return key::Enter;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return key::Shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return key::Ctrl;
    case SDLK_LALT: case SDLK_RALT: return key::Alt;
    case SDLK_ESCAPE: return key::Esc;
    case SDLK_SPACE: return key::Space;
    case SDLK_BACKSPACE: return key::Backspace;
    case SDLK_TAB: return key::Tab;
    case SDLK_DELETE: return key::Delete;
    case SDLK_INSERT: return key::Insert;
    case SDLK_HOME: return key::Home;
    case SDLK_END: return key::End;
    case SDLK_PAGEUP: return key::PageUp;
    case SDLK_PAGEDOWN: return key::PageDown;
    case SDLK_CAPSLOCK: return key::CapsLock;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_DIVIDE: return 111;
    default: return 0;
  }
}

int ShiftMask(Uint16 mod) {
  return ((mod & KMOD_SHIFT) ? kShiftMask : 0) | ((mod & KMOD_CTRL) ? kCtrlMask : 0) | ((mod & KMOD_ALT) ? kAltMask : 0);
}

class SdlBackend : public Backend {
 public:
  bool Open() {
    // SIGINT and SIGTERM end the program as they end any other: SDL would
    // turn them into a close of the window, which asks the quit question and
    // waits for an answer nobody can give (a logout, a service manager).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The program reads keys, never composed text (text input stays off),
    // so on X11 the input method SDL opens needs no compose table: parsing
    // the locale's (half a megabyte of text) took a quarter of the time to
    // the first picture. An empty one is named, unless the user named one.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
      std::fprintf(stderr, "parvelin: SDL: %s\n", SDL_GetError());
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
    // One 800x600 picture per frame: the software renderer over shared memory
    // costs a quarter of the CPU that a software OpenGL does, and no more on
    // a real display. The usual SDL environment variables still choose.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    window_ = SDL_CreateWindow("Parvelin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDesktopWidth,
                               kDesktopHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return Fail();
    // Keys come as key events only; KeyPress is made from the key and the
    // shift state. With text input on, an input method would take the
    // letters for its composition and the windows would never see them.
    SDL_StopTextInput();
    // With the software choice the desktop goes straight into the window's
    // own surface, and only the changed rectangle is sent to the display. On
    // X11 with shared memory, that surface is an image of our own on a
    // connection of our own, which is flushed, never synced.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = driver && std::string(driver) == "software";
    if (software) x11_ = X11Presenter::Open(window_);
    if (x11_) probe_ = X11InputProbe::Open(window_);
    useSurface_ = software && (x11_ || SDL_GetWindowSurface(window_) != nullptr);
    if (!useSurface_) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);  // no vsync: the pumps pace themselves
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (!renderer_) return Fail();
      // The desktop's pixels are 0x00RRGGBB, which is RGB888.
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kDesktopWidth,
                                   kDesktopHeight);
      if (!texture_) return Fail();
      // A software renderer keeps its target's pixels between pictures.
      SDL_RendererInfo info{};
      keepsTarget_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string(info.name) == "software";
    }
    startMs_ = MonotonicMs();
    return true;
  }
  ~SdlBackend() override {
    x11_.reset();  // its image is detached while the window still exists
    if (wrapped_) SDL_FreeSurface(wrapped_);
    if (source_) SDL_FreeSurface(source_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
  }

  // The monotonic clock the waits sleep on, so a wait to a deadline wakes
  // when NowMs has reached it.
  double NowMs() override { return MonotonicMs() - startMs_; }
  uint32_t Ticks() override { return static_cast<uint32_t>(SDL_GetTicks64()); }
  // The local time from the system clock and a cached offset from UTC,
  // looked up again once a minute (a change of daylight saving time shows
  // within a minute).
  double SecondsOfDay() override {
    using namespace std::chrono;
    const int64_t us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const int64_t sec = us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
    if (sec < offsetFrom_ || sec >= offsetFrom_ + 60) {
      const std::time_t t = static_cast<std::time_t>(sec);
      std::tm lt{};
      localtime_r(&t, &lt);
      offset_ = lt.tm_gmtoff;
      offsetFrom_ = sec;
    }
    const int64_t local = ((sec + offset_) % 86400 + 86400) % 86400;
    return static_cast<double>(local) + static_cast<double>(us - sec * 1000000) / 1e6;
  }

  // Input is fetched from the display only when some has arrived (the waits
  // notice it) or a picture slot has passed since the last look, so the
  // battle's step pumps do not ask the display every step. On X11 that look
  // is itself without a pump: SDL's queue, Xlib's queue, and the display's
  // connection as the sleeps watched it (or one read that does not wait,
  // when no sleep watched it since the last look); the pump runs when one of
  // them has something, and at least every kPumpAtLeastEveryMs for SDL's own
  // timed work. After a short sleep that did not watch the connection, a
  // pump within the slot asks its socket alone, without waiting, whether
  // something came.
  void Poll(std::vector<InputEvent>& out) override {
    const double now = NowMs();
    if (!inputPending_ && now - lastPollMs_ < kFrameMs) {
      if (!unwatchedSleep_ || !probe_) return;
      unwatchedSleep_ = false;
      pollfd fd{probe_->Fd(), POLLIN, 0};
      if (poll(&fd, 1, 0) <= 0) return;
      inputPending_ = true;
    }
    lastPollMs_ = now;
    unwatchedSleep_ = false;
    if (!inputPending_ && probe_ && !InputWaiting(now)) return;
    inputPending_ = false;
    lastPumpMs_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
  }

  // Sleeps, never spins and never dispatches: one sleep to the deadline on
  // the monotonic clock, so a step or frame wait wakes once. Input that
  // comes meanwhile waits in the display's queue for the next pump, which
  // looks at most a picture slot after the last look. On X11 a sleep longer
  // than a picture slot also watches the display's connection, so the pump
  // needs no look of its own; input wakes it once, and the rest of the wait
  // is slept without watching. A shorter one (a battle step's, a frame's)
  // does not: watching costs a sleep more than the look the next pump then
  // makes at the socket.
  void SleepUntil(double deadline) override {
    for (;;) {
      const double left = deadline - NowMs();
      if (left <= 0) return;
      const long long ns = static_cast<long long>(std::ceil(left * 1e6));
      if (probe_ && !inputPending_ && left <= kFrameMs) {
        watched_ = false;
        unwatchedSleep_ = true;
      } else if (probe_ && !inputPending_) {
        pollfd fd{probe_->Fd(), POLLIN, 0};
        const timespec rel{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        if (ppoll(&fd, 1, &rel, nullptr) > 0) inputPending_ = true;
        watched_ = true;
        continue;
      }
      timespec at{};
      clock_gettime(CLOCK_MONOTONIC, &at);
      at.tv_sec += static_cast<time_t>(ns / 1000000000);
      at.tv_nsec += static_cast<long>(ns % 1000000000);
      if (at.tv_nsec >= 1000000000) at.tv_sec += 1, at.tv_nsec -= 1000000000;
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
      }
    }
  }

  void WaitEventUntil(double deadline) override {
    for (;;) {
      const double left = deadline - NowMs();
      if (left <= 0) return;
      const int ms = std::isinf(left) || left > 1000 ? 1000 : std::max(1, static_cast<int>(std::ceil(left)));
      if (SDL_WaitEventTimeout(nullptr, ms)) {  // an event is waiting (left in the queue)
        inputPending_ = true;
        return;
      }
    }
  }

  void Present(const Image& desk) override { PresentPart(desk, 0, 0, desk.width, desk.height); }

  // Only the changed rectangle is copied and sent on.
  void PresentPart(const Image& desk, int x, int y, int w, int h) override {
    ReportFirstPicture();
    const SDL_Rect r{x, y, w, h};
    last_ = &desk;
    if (useSurface_) return ToWindowSurface(&r);
    SDL_UpdateTexture(texture_, &r, &desk.pixels[static_cast<size_t>(y) * desk.width + x], desk.width * 4);
    Render(&r);
  }

  // Only the changed rectangles are copied into the window surface, and the
  // display is sent them in one update.
  void PresentRects(const Image& desk, const std::vector<Rect>& rects) override {
    ReportFirstPicture();
    if (!useSurface_ || rects.size() == 1) return Backend::PresentRects(desk, rects);
    last_ = &desk;
    ToWindowSurface(nullptr, &rects);
  }

  // On our own X image at the desktop's own scale, in the same place as
  // the last picture: the parts that show one picture box go into it
  // straight from the box.
  bool BeginDirectParts() override {
    direct_.clear();
    if (!x11_ || !drawnOnce_ || !last_ || last_->Empty()) return false;
    int ow = 0, oh = 0;
    SDL_GetWindowSizeInPixels(window_, &ow, &oh);
    const DesktopPlacement p = PlaceDesktop(ow, oh);
    if (p.factor != 1 || !SameAsLast(p, ow, oh)) return false;
    bool remade = false;
    if (!x11_->Begin(ow, oh, remade)) return false;  // the picture's own path finds it out again
    if (remade) {
      drawnOnce_ = false;  // a new image: the next picture is drawn whole
      return false;
    }
    return true;
  }

  void DirectPart(const Rect& part, const Image& box, int left, int top) override {
    const ScaledRect s{{part.x - left, part.y - top, part.w, part.h},
                       {dst_.x + part.x, dst_.y + part.y, part.w, part.h}};
    CopyScaled(box.pixels.data(), box.width, x11_->Pixels(), x11_->Pitch(), s, 1);
    x11_->Put(s.to.x, s.to.y, s.to.w, s.to.h);
    direct_.push_back(part);
  }

  void PaceFrame(double last) override { SleepUntil(last + kFrameMs); }

  void OpenHelp(const std::string& path) override {
    if (SDL_OpenURL(("file://" + path).c_str()) != 0) std::fprintf(stderr, "parvelin: help: %s\n", SDL_GetError());
  }

 private:
  // Whether the desktop lies in an output of ow x oh as in the last picture.
  bool SameAsLast(const DesktopPlacement& p, int ow, int oh) const {
    return p.x == dst_.x && p.y == dst_.y && p.w == dst_.w && p.h == dst_.h && ow == outW_ && oh == outH_;
  }

  static double MonotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
  }

  // With PARVELIN_FIRST_PICTURE set (a measurement), the time from the
  // process's start to its first picture goes to standard error.
  void ReportFirstPicture() {
    if (reported_) return;
    reported_ = true;
    if (!std::getenv("PARVELIN_FIRST_PICTURE")) return;
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return;
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');  // the fields after the command name
    unsigned long long start = 0;
    for (int field = 2; p && *p && field < 22; ++p)
      if (*p == ' ') ++field;
    if (p) start = std::strtoull(p, nullptr, 10);
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double ms = (boot.tv_sec + boot.tv_nsec / 1e9 - static_cast<double>(start) / sysconf(_SC_CLK_TCK)) * 1000.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double cpu = (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    std::fprintf(stderr, "parvelin: first picture %.0f ms after the start (%.0f ms of CPU)\n", ms, cpu);
  }

  bool InputWaiting(double now) {
    InputProbe p;
    p.sinceLastPumpMs = now - lastPumpMs_;
    p.queued = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    if (!InputMayBeWaiting(p)) p.readQueued = probe_->ReadQueued();
    if (!InputMayBeWaiting(p) && !watched_) p.readable = probe_->Readable();
    watched_ = false;
    return InputMayBeWaiting(p);
  }

  bool Fail() {
    std::fprintf(stderr, "parvelin: SDL: %s\n", SDL_GetError());
    return false;
  }

  // The desktop scaled by the largest integer factor that fits, else to fit,
  // centred on black; pixels stay sharp.
  void OutputSize(int& ow, int& oh) {
    ow = oh = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    else SDL_GetWindowSizeInPixels(window_, &ow, &oh);
  }

  // The last desktop copied into the window's surface: the changed rectangle
  // only when the placement stayed, else all of it on black.
  void ToWindowSurface(const SDL_Rect* changed, const std::vector<Rect>* many = nullptr) {
    if (x11_) {
      if (ToX11(changed, many)) return;
      // The display refused a new image (after a resize): SDL's own path
      // from here on, starting with the whole picture.
      x11_.reset();
      probe_.reset();
      drawnOnce_ = false;
      target_ = nullptr;
    }
    SDL_Surface* ws = SDL_GetWindowSurface(window_);  // made anew after a resize
    if (!ws || !last_ || last_->Empty()) return;
    if (!SourceSurface()) return;
    const DesktopPlacement p = PlaceDesktop(ws->w, ws->h);
    const bool same = SameAsLast(p, ws->w, ws->h) && ws == target_;
    dst_ = SDL_Rect{p.x, p.y, p.w, p.h};
    target_ = ws;
    outW_ = ws->w;
    outH_ = ws->h;
    if (many && same && drawnOnce_ && p.factor >= 1) {
      rects_.clear();
      for (const Rect& r : *many) {
        SDL_Rect from{r.x, r.y, r.w, r.h};
        SDL_Rect to{dst_.x + from.x * p.factor, dst_.y + from.y * p.factor, from.w * p.factor, from.h * p.factor};
        if (p.factor == 1) SDL_BlitSurface(source_, &from, ws, &to);
        else SDL_BlitScaled(source_, &from, ws, &to);
        rects_.push_back(to);
      }
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
      return;
    }
    if (changed && same && drawnOnce_ && p.factor >= 1) {
      SDL_Rect from = *changed;
      SDL_Rect to{dst_.x + from.x * p.factor, dst_.y + from.y * p.factor, from.w * p.factor, from.h * p.factor};
      if (p.factor == 1) SDL_BlitSurface(source_, &from, ws, &to);
      else SDL_BlitScaled(source_, &from, ws, &to);
      SDL_UpdateWindowSurfaceRects(window_, &to, 1);
      return;
    }
    SettleDesktopPicture();
    SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
    SDL_Rect to = dst_;
    SDL_BlitScaled(source_, nullptr, ws, &to);
    SDL_UpdateWindowSurface(window_);
    drawnOnce_ = true;
  }

  // The last desktop's pixels seen as an SDL surface; a new desktop image
  // (or a new size of it) is drawn whole.
  bool SourceSurface() {
    if (!source_ || source_->pixels != last_->pixels.data() || source_->w != last_->width || source_->h != last_->height) {
      if (source_) SDL_FreeSurface(source_);
      source_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color*>(last_->pixels.data()), last_->width,
                                                   last_->height, 32, last_->width * 4, SDL_PIXELFORMAT_RGB888);
      if (!source_) return false;
      drawnOnce_ = false;
    }
    return true;
  }

  // The window surface path through our own X image: the same placement,
  // the same pixels. False only when the display refused a new image.
  bool ToX11(const SDL_Rect* changed, const std::vector<Rect>* many) {
    if (!last_ || last_->Empty()) return true;
    if (!SourceSurface()) return true;
    int ow = 0, oh = 0;
    SDL_GetWindowSizeInPixels(window_, &ow, &oh);
    bool remade = false;
    if (!x11_->Begin(ow, oh, remade)) return false;
    const DesktopPlacement p = PlaceDesktop(ow, oh);
    const bool same = !remade && SameAsLast(p, ow, oh);
    dst_ = SDL_Rect{p.x, p.y, p.w, p.h};
    outW_ = ow;
    outH_ = oh;
    const uint32_t* src = last_->pixels.data();
    uint32_t* px = x11_->Pixels();
    const int pitch = x11_->Pitch();
    auto copy = [&](const Rect& r) {
      // A part that went in straight from its picture box is there already.
      if (std::find(direct_.begin(), direct_.end(), r) != direct_.end()) return;
      const ScaledRect s = PlaceRect(r, p, last_->width, last_->height, ow, oh);
      CopyScaled(src, last_->width, px, pitch, s, p.factor);
      x11_->Put(s.to.x, s.to.y, s.to.w, s.to.h);
    };
    if ((many || changed) && same && drawnOnce_ && p.factor >= 1) {
      if (many)
        for (const Rect& r : *many) copy({r.x, r.y, r.w, r.h});
      else
        copy({changed->x, changed->y, changed->w, changed->h});
      direct_.clear();
      x11_->Flush();
      return true;
    }
    // All of it on black, as after an expose or a resize, from a desktop
    // picture that holds the parts that went straight to the image too.
    direct_.clear();
    SettleDesktopPicture();
    std::memset(px, 0, static_cast<size_t>(pitch) * oh * 4);
    if (p.factor >= 1) {
      copy({0, 0, last_->width, last_->height});
    } else if (WrapImage(px, ow, oh, pitch)) {
      SDL_Rect to = dst_;
      SDL_BlitScaled(source_, nullptr, wrapped_, &to);
    }
    x11_->Put(0, 0, ow, oh);
    x11_->Flush();
    drawnOnce_ = true;
    return true;
  }

  // The X image seen as an SDL surface, for the shrunk placement (SDL's
  // own scaling, as on the window surface).
  bool WrapImage(uint32_t* px, int w, int h, int pitch) {
    if (!wrapped_ || wrapped_->pixels != px || wrapped_->w != w || wrapped_->h != h) {
      if (wrapped_) SDL_FreeSurface(wrapped_);
      wrapped_ = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, pitch * 4, SDL_PIXELFORMAT_RGB888);
    }
    return wrapped_ != nullptr;
  }

  // changed: the desktop rectangle that changed since the last picture (null:
  // all of it, as after an expose or a resize).
  void Render(const SDL_Rect* changed = nullptr) {
    if (useSurface_) return ToWindowSurface(changed);
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    const DesktopPlacement p = PlaceDesktop(ow, oh);
    const bool same = SameAsLast(p, ow, oh);
    dst_ = SDL_Rect{p.x, p.y, p.w, p.h};
    outW_ = ow;
    outH_ = oh;
    if (changed && keepsTarget_ && same && drawnOnce_ && p.factor >= 1) {
      const SDL_Rect to{dst_.x + changed->x * p.factor, dst_.y + changed->y * p.factor, changed->w * p.factor,
                        changed->h * p.factor};
      SDL_RenderCopy(renderer_, texture_, changed, &to);
    } else {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, texture_, nullptr, &dst_);
      drawnOnce_ = true;
    }
    SDL_RenderPresent(renderer_);
  }

  void ToDesktop(int wx, int wy, int& x, int& y) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    OutputSize(ow, oh);
    const double px = ww ? wx * static_cast<double>(ow) / ww : wx, py = wh ? wy * static_cast<double>(oh) / wh : wy;
    x = dst_.w ? static_cast<int>(std::floor((px - dst_.x) * kDesktopWidth / dst_.w)) : wx;
    y = dst_.h ? static_cast<int>(std::floor((py - dst_.y) * kDesktopHeight / dst_.h)) : wy;
  }

  void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent in;
    switch (e.type) {
      case SDL_QUIT:
        in.kind = InputKind::Quit;
        out.push_back(in);
        return;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Render();
        return;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        in.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
        in.key = VbKey(e.key.keysym.sym, e.key.keysym.mod);
        if (!in.key) return;
        in.shift = ShiftMask(e.key.keysym.mod);
        in.caps = (e.key.keysym.mod & KMOD_CAPS) != 0;
        in.repeat = e.key.repeat != 0;
        out.push_back(in);
        return;
      case SDL_MOUSEMOTION:
        in.kind = InputKind::MouseMove;
        ToDesktop(e.motion.x, e.motion.y, in.x, in.y);
        out.push_back(in);
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        in.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp;
        in.button = e.button.button == SDL_BUTTON_LEFT ? 1 : 2;
        ToDesktop(e.button.x, e.button.y, in.x, in.y);
        out.push_back(in);
        return;
      case SDL_MOUSEWHEEL: {
        in.kind = InputKind::Wheel;
        in.wheel = e.wheel.y;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        ToDesktop(mx, my, in.x, in.y);
        out.push_back(in);
        return;
      }
      default: return;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Rect dst_{0, 0, kDesktopWidth, kDesktopHeight};
  int outW_ = 0, outH_ = 0;
  bool keepsTarget_ = false, drawnOnce_ = false, useSurface_ = false;
  const Image* last_ = nullptr;      // the desktop last presented (it lives on)
  SDL_Surface* source_ = nullptr;    // that desktop's pixels, seen by SDL
  SDL_Surface* target_ = nullptr;    // the window surface last drawn into
  std::vector<SDL_Rect> rects_;      // the window rectangles of one picture
  std::unique_ptr<X11Presenter> x11_;     // our own X image, when it works
  std::vector<Rect> direct_;              // this picture's parts that went into it straight
  std::unique_ptr<X11InputProbe> probe_;  // a look at SDL's X input without a pump
  SDL_Surface* wrapped_ = nullptr;        // the X image seen by SDL (shrunk placement)
  double startMs_ = 0;
  int64_t offsetFrom_ = INT64_MIN / 2;  // the second the UTC offset was looked up at
  long offset_ = 0;
  bool inputPending_ = true;
  bool reported_ = false;
  double lastPollMs_ = -1e18;
  double lastPumpMs_ = -1e18;
  bool watched_ = false;  // the last sleep before the look watched the display's connection
  bool unwatchedSleep_ = false;  // a sleep since the last look did not watch it
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  auto b = std::make_unique<SdlBackend>();
  if (!b->Open()) return nullptr;
  return b;
}

}  // namespace plat
