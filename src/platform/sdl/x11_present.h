#pragma once

// Pictures sent to an X window through one shared-memory image on a display
// connection of our own: the changed rectangles are copied into the image and
// put, and the output is flushed, never synced. Before the image is written
// again the server's completion of the last put is taken (it has always come
// by then at 50 pictures a second; only if not does the writer wait).

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace plat {

class X11Presenter {
 public:
  // The presenter of an SDL window on the x11 video driver, or null: another
  // driver, no MIT-SHM, a pixel format the desktop cannot be copied into, a
  // display that cannot share memory with us (a remote one), or
  // PARVELIN_X11_SHM=0 in the environment.
  static std::unique_ptr<X11Presenter> Open(SDL_Window* window);
  virtual ~X11Presenter() = default;

  // Makes the image ready to be written for a window of w x h pixels: waits
  // for the server to finish reading the last picture, and makes the image
  // anew when the size changed (remade is then true). False: the display
  // refused the new image; the presenter is of no further use.
  virtual bool Begin(int w, int h, bool& remade) = 0;
  // The image's pixels (0x00RRGGBB) and its pitch in pixels.
  virtual uint32_t* Pixels() = 0;
  virtual int Pitch() const = 0;
  // Queues a put of one rectangle of the image to the window.
  virtual void Put(int x, int y, int w, int h) = 0;
  // Sends the queued puts; the last one asks for a completion event.
  virtual void Flush() = 0;
};

// The SDL display's connection, for a look at its input without a pump.
// Null off the x11 driver.
class X11InputProbe {
 public:
  static std::unique_ptr<X11InputProbe> Open(SDL_Window* window);
  virtual ~X11InputProbe() = default;
  // Events Xlib has already read and not handed to SDL yet (no system call).
  virtual bool ReadQueued() = 0;
  // Events found by one read of the connection that does not wait. It also
  // sees events that XCB read during a reply and holds in its own queue,
  // which neither Xlib's queue nor a poll() of the socket shows.
  virtual bool Readable() = 0;
  // The connection's socket, for a sleep to watch.
  virtual int Fd() const = 0;
};

}  // namespace plat
