#include "platform/sdl/x11_present.h"

#if PARVELIN_HAVE_XSHM

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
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

bool HostIsLittleEndian() {
  const uint32_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// The presenter speaks XCB on its own connection: a put and its flush are
// one poll and one write, and the completion is one read that does not wait
// (Xlib's flush would read once more, and its look at the queue twice).
class ShmPresenter final : public X11Presenter {
 public:
  ShmPresenter(xcb_connection_t* c, xcb_window_t win, uint8_t depth, int scanlinePad, uint8_t completion)
      : c_(c), win_(win), depth_(depth), pad_(scanlinePad), completion_(completion) {
    gc_ = xcb_generate_id(c_);
    const uint32_t noExposures = 0;
    xcb_create_gc(c_, gc_, win_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  }
  ~ShmPresenter() override {
    Free();
    xcb_free_gc(c_, gc_);
    xcb_disconnect(c_);
  }

  bool Make(int w, int h) {
    if (w <= 0 || h <= 0) w = h = 1;
    if (xcb_connection_has_error(c_)) return false;
    const int64_t rowBits = (static_cast<int64_t>(w) * 32 + pad_ - 1) / pad_ * pad_;
    const size_t pitchBytes = static_cast<size_t>(rowBits / 8);
    const int shmid = shmget(IPC_PRIVATE, pitchBytes * static_cast<size_t>(h), IPC_CREAT | 0600);
    if (shmid < 0) return false;
    void* at = shmat(shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
      shmctl(shmid, IPC_RMID, nullptr);
      return false;
    }
    // A display on another machine cannot attach our memory: its error is
    // asked for here, once, and SDL's own path is used instead. The server
    // only reads the image.
    const xcb_shm_seg_t seg = xcb_generate_id(c_);
    xcb_generic_error_t* err =
        xcb_request_check(c_, xcb_shm_attach_checked(c_, seg, static_cast<uint32_t>(shmid), 1));
    shmctl(shmid, IPC_RMID, nullptr);  // gone once both sides detach
    if (err || xcb_connection_has_error(c_)) {
      std::free(err);
      shmdt(at);
      return false;
    }
    seg_ = seg;
    pixels_ = static_cast<uint32_t*>(at);
    pitch_ = static_cast<int>(pitchBytes / 4);
    w_ = w;
    h_ = h;
    std::memset(pixels_, 0, pitchBytes * static_cast<size_t>(h));
    return true;
  }

  bool Begin(int w, int h, bool& remade) override {
    remade = false;
    TakeCompletion();
    if (xcb_connection_has_error(c_)) return false;
    if (w <= 0 || h <= 0) w = h = 1;
    if (pixels_ && w == w_ && h == h_) return true;
    Free();
    remade = true;
    return Make(w, h);
  }

  uint32_t* Pixels() override { return pixels_; }
  int Pitch() const override { return pixels_ ? pitch_ : 0; }

  void Put(int x, int y, int w, int h) override {
    if (!pixels_ || w <= 0 || h <= 0) return;
    puts_.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w),
                     static_cast<uint16_t>(h)});
  }

  void Flush() override {
    if (puts_.empty()) return;
    for (size_t i = 0; i < puts_.size(); ++i) {
      const xcb_rectangle_t& r = puts_[i];
      const uint8_t sendEvent = i + 1 == puts_.size() ? 1 : 0;
      xcb_shm_put_image(c_, win_, gc_, static_cast<uint16_t>(w_), static_cast<uint16_t>(h_), static_cast<uint16_t>(r.x),
                        static_cast<uint16_t>(r.y), r.width, r.height, r.x, r.y, depth_, XCB_IMAGE_FORMAT_Z_PIXMAP,
                        sendEvent, seg_, 0);
    }
    puts_.clear();
    pending_ = true;
    xcb_flush(c_);
  }

 private:
  void Take(xcb_generic_event_t* e) {
    if ((e->response_type & 0x7f) == completion_) pending_ = false;
    std::free(e);
  }

  // The server has read the image once the completion of the last put is
  // here: take what has come, first from what XCB has read already (a flush
  // reads whatever waits on the connection before it writes), then with
  // reads that do not wait (XCB reads only when its queue is empty), and
  // wait only if it has not come yet. Nothing else is asked for on this
  // connection; whatever else comes (an error of a put after a resize of the
  // window, say) is dropped.
  void TakeCompletion() {
    xcb_generic_event_t* e = nullptr;
    while (pending_ && (e = xcb_poll_for_event(c_))) Take(e);
    while (pending_ && (e = xcb_wait_for_event(c_))) Take(e);
    pending_ = false;  // null from the wait: the connection is gone, and nothing reads the image
  }

  void Free() {
    if (!pixels_) return;
    TakeCompletion();
    xcb_shm_detach(c_, seg_);
    xcb_flush(c_);
    shmdt(pixels_);
    pixels_ = nullptr;
    seg_ = 0;
    w_ = h_ = 0;
  }

  xcb_connection_t* c_;
  xcb_window_t win_;
  uint8_t depth_;
  int pad_;
  uint8_t completion_;
  xcb_gcontext_t gc_ = 0;
  xcb_shm_seg_t seg_ = 0;
  uint32_t* pixels_ = nullptr;
  int pitch_ = 0;
  int w_ = 0, h_ = 0;
  bool pending_ = false;
  std::vector<xcb_rectangle_t> puts_;
};

// The visual of a window and its class and colour masks, from the
// connection's set-up.
const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
  for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
    for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if (v.data->visual_id == id) return v.data;
  return nullptr;
}

// The scan-line pad of 32-bit pixels at a depth, or 0 if the display keeps
// that depth otherwise.
int ScanlinePadOf32BitPixels(const xcb_setup_t* setup, uint8_t depth) {
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == depth)
      return f.data->bits_per_pixel == 32 && f.data->scanline_pad % 32 == 0 ? f.data->scanline_pad : 0;
  return 0;
}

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
  xcb_connection_t* c = xcb_connect(DisplayString(sdlDpy), nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return nullptr;
  }
  const xcb_window_t w = static_cast<xcb_window_t>(win);
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  xcb_shm_query_version_reply_t* version =
      shm && shm->present ? xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr) : nullptr;
  xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  const xcb_setup_t* setup = xcb_get_setup(c);
  // The window's own visual: SDL may give it a DirectColor one (its gamma
  // ramp, identity unless set), which maps the same words as SDL's image.
  // The desktop's 0x00RRGGBB words go in as they are.
  const xcb_visualtype_t* v = a ? FindVisual(setup, a->visual) : nullptr;
  const int pad = g ? ScanlinePadOf32BitPixels(setup, g->depth) : 0;
  const bool usable = version && v &&
                      (v->_class == XCB_VISUAL_CLASS_TRUE_COLOR || v->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
                      v->red_mask == 0xff0000 && v->green_mask == 0xff00 && v->blue_mask == 0xff && pad > 0 &&
                      setup->image_byte_order ==
                          (HostIsLittleEndian() ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST);
  const uint8_t depth = g ? g->depth : 0;
  std::free(version);
  std::free(a);
  std::free(g);
  if (!usable) {
    xcb_disconnect(c);
    return nullptr;
  }
  auto p = std::make_unique<ShmPresenter>(c, w, depth, pad, static_cast<uint8_t>(shm->first_event + XCB_SHM_COMPLETION));
  int ww = 0, wh = 0;
  SDL_GetWindowSizeInPixels(window, &ww, &wh);
  if (!p->Make(ww, wh)) return nullptr;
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
