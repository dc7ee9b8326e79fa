#include "platform/present.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/wm_internal.h"

namespace plat {

namespace {
Image g_desk(kDesktopWidth, kDesktopHeight, Rgb(0, 128, 128));

// What the last picture showed: the window layout with every control's look,
// and each shown picture box with its change counter and desktop rectangle.
struct ShownPicture {
  const PictureBox* box;
  uint64_t generation;
  int x, y, w, h;
};
struct Shown {
  uint64_t layout = 0;
  std::vector<ShownPicture> pictures;
};
Shown g_last, g_now;
bool g_valid = false;
double g_lastPresentMs = -1e18;
int g_frameLoops = 0;

void Take(Shown& s) {
  uint64_t h = DesktopGeneration() * 1000003u + (MsgBoxOpen() ? 1 : 0);
  auto mix = [&h](uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  s.pictures.clear();
  for (Form* f : ZOrder()) {
    if (!f->Visible()) continue;
    mix(reinterpret_cast<uintptr_t>(f));
    mix(f->backColor);
    for (Control* c : f->Controls()) {
      mix(c->Look());
      if (!c->visible) continue;
      if (auto* p = dynamic_cast<PictureBox*>(c)) {
        const Image& img = p->surface.Screen();
        s.pictures.push_back({p, p->surface.Generation(), f->ClientLeft() + c->left, f->ClientTop() + c->top,
                              img.width, img.height});
      }
    }
  }
  s.layout = h;
}

// The part of the desktop that changed since the last picture, as one
// rectangle; false when nothing did.
bool Changed(int& x0, int& y0, int& x1, int& y1) {
  x0 = 0, y0 = 0, x1 = kDesktopWidth, y1 = kDesktopHeight;
  if (!g_valid || g_now.layout != g_last.layout || g_now.pictures.size() != g_last.pictures.size()) return true;
  x0 = kDesktopWidth, y0 = kDesktopHeight, x1 = 0, y1 = 0;
  for (size_t i = 0; i < g_now.pictures.size(); ++i) {
    const ShownPicture &n = g_now.pictures[i], &o = g_last.pictures[i];
    if (n.box != o.box || n.x != o.x || n.y != o.y || n.w != o.w || n.h != o.h) {
      x0 = 0, y0 = 0, x1 = kDesktopWidth, y1 = kDesktopHeight;
      return true;
    }
    if (n.generation == o.generation) continue;
    x0 = std::min(x0, std::max(0, n.x));
    y0 = std::min(y0, std::max(0, n.y));
    x1 = std::max(x1, std::min(kDesktopWidth, n.x + n.w));
    y1 = std::max(y1, std::min(kDesktopHeight, n.y + n.h));
  }
  if (x1 <= x0 || y1 <= y0) {
    // Only pictures off the desktop changed: nothing to show, but remember.
    std::swap(g_last, g_now);
    return false;
  }
  return true;
}
}  // namespace

uint64_t ShownGeneration() {
  Take(g_now);
  uint64_t g = g_now.layout;
  for (const ShownPicture& p : g_now.pictures) g = g * 31u + p.generation;
  return g;
}

const Image& DesktopPicture() { return g_desk; }

// A pump's picture waits for the next picture slot, which paces the loops
// that draw and pump to the display; only in the top-level loop's own pass
// and the battle step (outside handlers and FramesFor) it never waits, and
// leaves a picture that comes too soon to the next pump or wait.
enum class Pacing { None, Pump, IfDue };
static void PresentIf(Pacing pacing) {
  Take(g_now);
  int x0, y0, x1, y1;
  if (!Changed(x0, y0, x1, y1)) return;  // nothing new: no picture, no wait
  Backend& b = CurrentBackend();
  if (pacing == Pacing::Pump && (!InTopLevelPass() || g_frameLoops > 0)) b.PaceFrame(g_lastPresentMs);
  else if (pacing != Pacing::None && b.NowMs() - g_lastPresentMs < kFrameMs) return;
  ComposeDesktopPart(g_desk, x0, y0, x1 - x0, y1 - y0);
  b.PresentPart(g_desk, x0, y0, x1 - x0, y1 - y0);
  std::swap(g_last, g_now);
  g_valid = true;
  g_lastPresentMs = b.NowMs();
}

void PresentNow() { PresentIf(Pacing::None); }
void PresentPaced() { PresentIf(Pacing::Pump); }
void PresentIfDue() { PresentIf(Pacing::IfDue); }

FrameLoop::FrameLoop() { ++g_frameLoops; }
FrameLoop::~FrameLoop() { --g_frameLoops; }

DesktopPlacement PlaceDesktop(int ow, int oh) {
  DesktopPlacement p;
  p.factor = std::min(ow / kDesktopWidth, oh / kDesktopHeight);
  if (p.factor >= 1) {
    p.w = kDesktopWidth * p.factor;
    p.h = kDesktopHeight * p.factor;
  } else {
    p.factor = 0;
    const double s = std::min(static_cast<double>(ow) / kDesktopWidth, static_cast<double>(oh) / kDesktopHeight);
    p.w = static_cast<int>(kDesktopWidth * s);
    p.h = static_cast<int>(kDesktopHeight * s);
  }
  p.x = (ow - p.w) / 2;
  p.y = (oh - p.h) / 2;
  return p;
}

void ResetPresentation() {
  g_valid = false;
  g_last = Shown{};
  g_lastPresentMs = -1e18;
}

}  // namespace plat
