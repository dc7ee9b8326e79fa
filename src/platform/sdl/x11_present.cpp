#include "platform/sdl/x11_present.h"

#if PARVELIN_HAVE_XSHM

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

namespace {

bool Disabled() {
  const char* e = std::getenv("PARVELIN_X11_SHM");
  return e && std::strcmp(e, "0") == 0;
}

// The X11 display and window of an SDL window, if it lives on X11.
bool X11Window(SDL_Window* window, Display*& dpy, Window& win) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!window || !driver || std::strcmp(driver, "x11") != 0) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  dpy = info.info.x11.display;
  win = info.info.x11.window;
  return dpy && win;
}

// Errors of the requests between SetUpErrors and TakeErrors are caught, not
// reported (the default handler would end the program).
bool g_xError = false;
int CatchError(Display*, XErrorEvent*) {
  g_xError = true;
  return 0;
}

bool HostIsLittleEndian() {
  const uint32_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

class ShmPresenter final : public X11Presenter {
 public:
  ShmPresenter(Display* dpy, Window win, Visual* visual, int depth)
      : dpy_(dpy), win_(win), visual_(visual), depth_(depth) {
    XGCValues v{};
    v.graphics_exposures = False;
    gc_ = XCreateGC(dpy_, win_, GCGraphicsExposures, &v);
    completion_ = XShmGetEventBase(dpy_) + ShmCompletion;
  }
  ~ShmPresenter() override {
    Free();
    if (gc_) XFreeGC(dpy_, gc_);
    XCloseDisplay(dpy_);
  }

  bool Make(int w, int h) {
    if (w <= 0 || h <= 0) w = h = 1;
    shm_ = XShmSegmentInfo{};
    XImage* img = XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                                  static_cast<unsigned>(w), static_cast<unsigned>(h));
      if (!img) return false;
    // The desktop's 0x00RRGGBB words go in as they are.
    const int hostOrder = HostIsLittleEndian() ? LSBFirst : MSBFirst;
      if (img->bits_per_pixel != 32 || img->byte_order != hostOrder || img->bytes_per_line % 4 != 0) {
      XDestroyImage(img);
      return false;
    }
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * h, IPC_CREAT | 0600);
    if (shm_.shmid < 0) {
      XDestroyImage(img);
      return false;
    }
    void* at = shmat(shm_.shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
      shmctl(shm_.shmid, IPC_RMID, nullptr);
      XDestroyImage(img);
      return false;
    }
    shm_.shmaddr = img->data = static_cast<char*>(at);
    shm_.readOnly = True;  // the server only reads it
    // A display on another machine cannot attach our memory: its error is
    // caught here, once, and SDL's own path is used instead.
    g_xError = false;
    XErrorHandler old = XSetErrorHandler(CatchError);
    const Status attached = XShmAttach(dpy_, &shm_);
    XSync(dpy_, False);
    XSetErrorHandler(old);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    if (!attached || g_xError) {
      shmdt(shm_.shmaddr);
      img->data = nullptr;
      XDestroyImage(img);
      shm_ = XShmSegmentInfo{};
      return false;
    }
    image_ = img;
    w_ = w;
    h_ = h;
    std::memset(image_->data, 0, static_cast<size_t>(image_->bytes_per_line) * h);
    return true;
  }

  bool Begin(int w, int h, bool& remade) override {
    remade = false;
    TakeCompletion();
    if (w <= 0 || h <= 0) w = h = 1;
    if (image_ && w == w_ && h == h_) return true;
    Free();
    remade = true;
    return Make(w, h);
  }

  uint32_t* Pixels() override { return image_ ? reinterpret_cast<uint32_t*>(image_->data) : nullptr; }
  int Pitch() const override { return image_ ? image_->bytes_per_line / 4 : 0; }

  void Put(int x, int y, int w, int h) override {
    if (!image_ || w <= 0 || h <= 0) return;
    puts_.push_back({static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w),
                     static_cast<unsigned short>(h)});
  }

  void Flush() override {
    if (puts_.empty()) return;
    for (size_t i = 0; i < puts_.size(); ++i) {
      const XRectangle& r = puts_[i];
      XShmPutImage(dpy_, win_, gc_, image_, r.x, r.y, r.x, r.y, r.width, r.height, i + 1 == puts_.size());
    }
    puts_.clear();
    pending_ = true;
    XFlush(dpy_);
  }

 private:
  static Bool IsCompletion(Display*, XEvent* e, XPointer self) {
    return e->type == reinterpret_cast<ShmPresenter*>(self)->completion_;
  }

  // The server has read the image once the completion of the last put is
  // here: take what has come, first from what Xlib has read already (the
  // flush after the puts reads the connection too, and often finds the
  // completion there), then with one read that does not wait, and wait only
  // if it has not come yet. Nothing else is asked for on this connection;
  // whatever else comes is dropped.
  void TakeCompletion() {
    if (!pending_) return;
    XEvent e;
    for (int mode : {QueuedAlready, QueuedAfterReading})
      while (pending_ && XEventsQueued(dpy_, mode) > 0) {
        XNextEvent(dpy_, &e);
        if (e.type == completion_) pending_ = false;
      }
    if (pending_) XIfEvent(dpy_, &e, IsCompletion, reinterpret_cast<XPointer>(this));
    pending_ = false;
  }

  void Free() {
    if (!image_) return;
    TakeCompletion();
    XShmDetach(dpy_, &shm_);
    XSync(dpy_, False);
    shmdt(shm_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    shm_ = XShmSegmentInfo{};
    w_ = h_ = 0;
  }

  Display* dpy_;
  Window win_;
  Visual* visual_;
  int depth_;
  GC gc_ = nullptr;
  int completion_ = 0;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;
  int w_ = 0, h_ = 0;
  bool pending_ = false;
  std::vector<XRectangle> puts_;
};

class XlibProbe final : public X11InputProbe {
 public:
  explicit XlibProbe(Display* dpy) : dpy_(dpy) {}
  bool ReadQueued() override { return XEventsQueued(dpy_, QueuedAlready) > 0; }
  bool Readable() override { return XEventsQueued(dpy_, QueuedAfterReading) > 0; }
  int Fd() const override { return ConnectionNumber(dpy_); }

 private:
  Display* dpy_;
};

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::Open(SDL_Window* window) {
  Display* sdlDpy = nullptr;
  Window win = 0;
  if (Disabled() || !X11Window(window, sdlDpy, win)) return nullptr;
  Display* dpy = XOpenDisplay(DisplayString(sdlDpy));
  if (!dpy) return nullptr;
  int major = 0, minor = 0;
  Bool pixmaps = False;
  // The window's own visual: SDL may give it a DirectColor one (its gamma
  // ramp, identity unless set), which maps the same words as SDL's image.
  XWindowAttributes a{};
  const bool usable = XShmQueryExtension(dpy) && XShmQueryVersion(dpy, &major, &minor, &pixmaps) &&
                      XGetWindowAttributes(dpy, win, &a) && a.visual &&
                      (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) &&
                      a.visual->red_mask == 0xff0000 && a.visual->green_mask == 0xff00 &&
                      a.visual->blue_mask == 0xff;
  if (!usable) {
    XCloseDisplay(dpy);
    return nullptr;
  }
  auto p = std::make_unique<ShmPresenter>(dpy, win, a.visual, a.depth);
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  if (!p->Make(w, h)) return nullptr;
  return p;
}

std::unique_ptr<X11InputProbe> X11InputProbe::Open(SDL_Window* window) {
  Display* dpy = nullptr;
  Window win = 0;
  if (!X11Window(window, dpy, win)) return nullptr;
  return std::make_unique<XlibProbe>(dpy);
}

}  // namespace plat

#else  // built without Xlib: SDL's own paths only

namespace plat {
std::unique_ptr<X11Presenter> X11Presenter::Open(SDL_Window*) { return nullptr; }
std::unique_ptr<X11InputProbe> X11InputProbe::Open(SDL_Window*) { return nullptr; }
}  // namespace plat

#endif
