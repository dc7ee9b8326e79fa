// Presents desktop pictures through the SDL backend's two ways to an X
// display (our own shared-memory image, and SDL's window surface with
// PARVELIN_X11_SHM=0), reads the window back from the server after each, and
// compares: both ways must give the same pixels, and at an integer factor
// those of the desktop scaled by it and centred on black.
//
//     DISPLAY=:N present-check OUT_DIR WxH[,WxH...] A.png [B.png ...]
//
// The first picture is presented whole; each next one is copied into the
// same desktop and only its changed 16x16 tiles are presented, as the game
// does (every other one straight from the picture, as from a picture box,
// where the backend takes parts so), and last one tile of it alone is
// changed. Then the window is resized to the next size (a full picture on black)
// and the pictures go again. The read-back pictures land in OUT_DIR as
// WAY-WxH-N.png. Exit status 0 when every comparison held.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/present.h"
#include "platform/png/png_io.h"
#include "platform/sdl/sdl_backend.h"

// After the project's headers: Xlib's macros (None, Bool) would break them.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct Size {
  int w = 0, h = 0;
};

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// The backend's window as the X server holds it (24 bits a pixel).
std::vector<uint32_t> ReadBack(Display* dpy, Window win, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0xff000000u);
  XImage* img = XGetImage(dpy, win, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!img) return out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = XGetPixel(img, x, y) & 0xffffff;
  XDestroyImage(img);
  return out;
}

// The desktop placed in a w x h window, as a player should see it; empty when
// the window is too small for factor 1 (SDL's own shrinking then).
std::vector<uint32_t> Expected(const plat::Image& desk, int w, int h) {
  const plat::DesktopPlacement p = plat::PlaceDesktop(w, h);
  if (p.factor < 1) return {};
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      out[static_cast<size_t>(p.y + y) * w + p.x + x] = desk.At(x / p.factor, y / p.factor) & 0xffffff;
  return out;
}

std::vector<plat::Rect> ChangedTiles(const plat::Image& a, const plat::Image& b) {
  std::vector<plat::Rect> out;
  constexpr int kTile = 16;
  for (int ty = 0; ty < a.height; ty += kTile)
    for (int tx = 0; tx < a.width; tx += kTile) {
      const int w = std::min(kTile, a.width - tx), h = std::min(kTile, a.height - ty);
      bool differs = false;
      for (int y = ty; y < ty + h && !differs; ++y)
        for (int x = tx; x < tx + w && !differs; ++x) differs = a.At(x, y) != b.At(x, y);
      if (differs) out.push_back({tx, ty, w, h});
    }
  return out;
}

void Settle(plat::Backend& b, int ms) {
  std::vector<plat::InputEvent> ignored;
  for (int t = 0; t < ms; t += 20) {
    b.Poll(ignored);
    usleep(20000);
  }
}

// One way of presenting: every size, every picture; the read-backs in order.
std::vector<std::vector<uint32_t>> Run(const char* way, const std::vector<Size>& sizes,
                                       const std::vector<plat::Image>& pictures, const std::string& outDir,
                                       int& failures) {
  setenv("PARVELIN_X11_SHM", std::string(way) == "shm" ? "1" : "0", 1);
  std::vector<std::vector<uint32_t>> shots;
  auto backend = plat::MakeSdlBackend();
  SDL_Window* window = backend ? TheWindow() : nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    std::fprintf(stderr, "present-check: no SDL window on X11\n");
    ++failures;
    return shots;
  }
  Display* dpy = XOpenDisplay(nullptr);
  plat::Image desk = pictures[0];
  for (const Size& size : sizes) {
    SDL_SetWindowPosition(window, 0, 0);  // wholly on the screen, to be read back
    SDL_SetWindowSize(window, size.w, size.h);
    Settle(*backend, 300);  // the resize reaches SDL: a full picture on black
    for (size_t i = 0; i <= pictures.size(); ++i) {
      if (i == 0) {
        desk = pictures[0];
        backend->Present(desk);
      } else if (i == pictures.size()) {
        // One changed tile alone (the single-rectangle way), straight from
        // the changed picture where the backend takes it so.
        const plat::Rect tile{304, 200, 16, 16};
        plat::Image next = desk;
        for (int y = tile.y; y < tile.y + tile.h; ++y)
          for (int x = tile.x; x < tile.x + tile.w; ++x) next.pixels[static_cast<size_t>(y) * next.width + x] ^= 0xffffff;
        if (backend->BeginDirectParts()) backend->DirectPart(tile, next, 0, 0);
        else desk.pixels = next.pixels;
        backend->PresentRects(desk, {tile});
        desk.pixels = next.pixels;
      } else {
        // Every other changed tile goes straight from the new picture, as a
        // picture box's part does, where the backend takes them so: the
        // desktop keeps its old pixels there until after the picture.
        const std::vector<plat::Rect> tiles = ChangedTiles(desk, pictures[i]);
        std::vector<plat::Rect> straight;
        if (backend->BeginDirectParts())
          for (size_t k = 0; k < tiles.size(); k += 2) {
            backend->DirectPart(tiles[k], pictures[i], 0, 0);
            straight.push_back(tiles[k]);
          }
        const plat::Image before = desk;
        desk.pixels = pictures[i].pixels;  // the same buffer, as the game's desktop
        for (const plat::Rect& t : straight)
          for (int y = t.y; y < t.y + t.h; ++y)
            for (int x = t.x; x < t.x + t.w; ++x) desk.At(x, y) = before.At(x, y);
        if (!tiles.empty()) backend->PresentRects(desk, tiles);
        desk.pixels = pictures[i].pixels;
      }
      Settle(*backend, 200);
      int w = 0, h = 0;
      SDL_GetWindowSizeInPixels(window, &w, &h);
      XSync(dpy, False);
      shots.push_back(ReadBack(dpy, info.info.x11.window, w, h));
      const std::vector<uint32_t> want = Expected(desk, w, h);
      const bool ok = want.empty() || want == shots.back();
      if (!ok) ++failures;
      std::printf("%s %dx%d picture %zu: %s\n", way, w, h, i,
                  want.empty() ? "shrunk (compared between the ways only)" : ok ? "as expected" : "DIFFERS from the desktop");
      png_io::Pixels png{w, h, shots.back()};
      png_io::WriteFile(outDir + "/" + way + "-" + std::to_string(size.w) + "x" + std::to_string(size.h) + "-" +
                            std::to_string(i) + ".png",
                        png);
    }
  }
  XCloseDisplay(dpy);
  return shots;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: present-check OUT_DIR WxH[,WxH...] A.png [B.png ...]\n");
    return 64;
  }
  std::vector<Size> sizes;
  for (const char* p = argv[2]; *p;) {
    Size s;
    if (std::sscanf(p, "%dx%d", &s.w, &s.h) != 2) return 64;
    sizes.push_back(s);
    while (*p && *p != ',') ++p;
    if (*p == ',') ++p;
  }
  std::vector<plat::Image> pictures;
  for (int i = 3; i < argc; ++i) {
    png_io::Pixels px;
    if (!png_io::ReadFile(argv[i], px) || px.width != plat::kDesktopWidth || px.height != plat::kDesktopHeight) {
      std::fprintf(stderr, "present-check: %s is not an 800x600 PNG\n", argv[i]);
      return 64;
    }
    plat::Image img(px.width, px.height);
    img.pixels = px.data;
    pictures.push_back(std::move(img));
  }
  int failures = 0;
  const auto shm = Run("shm", sizes, pictures, argv[1], failures);
  const auto sdl = Run("sdl", sizes, pictures, argv[1], failures);
  const bool same = shm == sdl && !shm.empty();
  std::printf("both ways, %zu read-backs: %s\n", shm.size(), same ? "byte-identical" : "DIFFERENT");
  return failures == 0 && same ? 0 : 1;
}
