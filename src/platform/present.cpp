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
Shown g_last, g_now, g_composed;
// The desktop's tiles where the backend's picture holds parts that went to
// it straight from their picture boxes, and the desktop picture lags.
DamageGrid g_owed(kDesktopWidth, kDesktopHeight);
bool g_valid = false;          // g_last holds the last picture's state
bool g_composedValid = false;  // g_desk holds g_composed's windows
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
      // A hidden control shows nothing, whatever its caption says (the
      // battle keeps its statistics in hidden labels that change at every
      // blow): only that it is hidden counts.
      if (!c->visible) {
        mix(0x51DDE4u);
        continue;
      }
      mix(c->Look());
      if (auto* p = dynamic_cast<PictureBox*>(c)) {
        const Image& img = p->surface.Screen();
        s.pictures.push_back({p, p->surface.Generation(), f->ClientLeft() + c->left, f->ClientTop() + c->top,
                              img.width, img.height});
      }
    }
  }
  s.layout = h;
}

// The part of the desktop that changed from old to now: everything when the
// windows or their controls changed, else the changed tiles of each picture
// that changed since, as exact desktop rectangles inside that picture (not
// snapped to a desktop grid, so a picture that does not lie on the grid
// never pulls its window's frame or the pictures beneath into the part).
// Rectangles of different pictures may overlap.
struct Changes {
  bool all = false;
  std::vector<Rect> rects;
  bool Empty() const { return !all && rects.empty(); }
  void Clear() {
    all = false;
    rects.clear();
  }
  void Add(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, kDesktopWidth), y1 = std::min<int64_t>(y1, kDesktopHeight);
    if (x1 > x0 && y1 > y0)
      rects.push_back({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)});
  }
  std::vector<Rect> Parts() const {
    if (all) return {Rect{0, 0, kDesktopWidth, kDesktopHeight}};
    return rects;
  }
};
Changes g_changed;

// With byDamage false a picture that changed counts whole: the headless
// presenter, which composes nothing, decides by the change counters alone,
// so the composing that a dump asks for (which takes the damage) never
// changes which pictures it presents.
bool Diff(const Shown& now, const Shown& old, bool valid, Changes& out, bool byDamage = true) {
  out.Clear();
  if (!valid || now.layout != old.layout || now.pictures.size() != old.pictures.size()) {
    out.all = true;
    return true;
  }
  for (size_t i = 0; i < now.pictures.size(); ++i) {
    const ShownPicture &n = now.pictures[i], &o = old.pictures[i];
    if (n.box != o.box || n.x != o.x || n.y != o.y || n.w != o.w || n.h != o.h) {
      out.all = true;
      return true;
    }
    if (n.generation == o.generation) continue;
    const DamageGrid& d = n.box->surface.ShownDamage();
    if (!byDamage || (n.generation >> 32) != (o.generation >> 32) || d.Width() != n.w || d.Height() != n.h) {
      // A surface made anew in the box (or no damage asked for): all of it.
      out.Add(n.x, n.y, static_cast<int64_t>(n.x) + n.w, static_cast<int64_t>(n.y) + n.h);
      continue;
    }
    d.ForEachRect([&](const Rect& r) {
      out.Add(static_cast<int64_t>(n.x) + r.x, static_cast<int64_t>(n.y) + r.y,
              static_cast<int64_t>(n.x) + r.x + r.w, static_cast<int64_t>(n.y) + r.y + r.h);
    });
  }
  return !out.Empty();
}

// The parts handed to the backend, noted as owed by the desktop picture.
class ToBackend final : public DirectParts {
 public:
  explicit ToBackend(Backend& b) : b_(b) {}
  void Take(const Rect& part, const Image& box, int left, int top) override {
    b_.DirectPart(part, box, left, top);
    g_owed.AddRect(part);
  }

 private:
  Backend& b_;
};

// Brings the desktop picture up to the windows' present state, composing
// only the changed parts (those that show one picture box alone go to
// direct instead, when given); returns them.
std::vector<Rect> Compose(DirectParts* direct = nullptr) {
  Shown now;
  Take(now);
  static Changes changed;
  std::vector<Rect> rects;
  if (Diff(now, g_composed, g_composedValid, changed)) {
    rects = changed.Parts();
    if (changed.all) g_owed.Clear();  // all composed anew: owed is only what goes straight now
    ComposeDesktopParts(g_desk, rects, direct);
  }
  for (const ShownPicture& p : now.pictures) p.box->surface.ClearShownDamage();
  g_composed = std::move(now);
  g_composedValid = true;
  return rects;
}
}  // namespace

uint64_t ShownGeneration() {
  Take(g_now);
  uint64_t g = g_now.layout;
  for (const ShownPicture& p : g_now.pictures) g = g * 31u + p.generation;
  return g;
}

const Image& DesktopPicture() {
  // A backend that needs no pixels leaves the composing to whoever asks.
  if (!HasBackend() || !CurrentBackend().WantsPixels()) Compose();
  SettleDesktopPicture();
  return g_desk;
}

void SettleDesktopPicture() {
  if (g_owed.Empty()) return;
  // What the windows show now, which is what the backend shows there or
  // what its next picture will.
  ComposeDesktopParts(g_desk, g_owed.Rects());
  g_owed.Clear();
}

// A pump's picture waits for the next picture slot, which paces the loops
// that draw and pump to the display; only in the top-level loop's own pass
// and the battle step (outside handlers and FramesFor) it never waits, and
// leaves a picture that comes too soon to the next pump or wait.
enum class Pacing { None, Pump, IfDue };
static void PresentIf(Pacing pacing) {
  Backend& b = CurrentBackend();
  const bool waits = pacing == Pacing::Pump && (!InTopLevelPass() || g_frameLoops > 0);
  // Before its slot a picture that may not wait is not even looked for: it
  // would be left to the next pump or wait, which compares with the last
  // picture all the same (the battle's step pumps come twice as often as
  // its pictures).
  if (!waits && pacing != Pacing::None && b.NowMs() - g_lastPresentMs < kFrameMs) return;
  Take(g_now);
  if (!Diff(g_now, g_last, g_valid, g_changed, b.WantsPixels())) {
    // Nothing new, or only pictures off the desktop: no picture, no wait.
    std::swap(g_last, g_now);
    return;
  }
  if (waits) b.PaceFrame(g_lastPresentMs);
  if (b.WantsPixels()) {
    ToBackend direct(b);
    const std::vector<Rect> rects = Compose(b.BeginDirectParts() ? &direct : nullptr);
    b.PresentRects(g_desk, rects);
  } else {
    // Headless: the picture is composed when a dump asks for it.
    const std::vector<Rect> rects = g_changed.Parts();
    int x0 = kDesktopWidth, y0 = kDesktopHeight, x1 = 0, y1 = 0;
    for (const Rect& r : rects) {
      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    b.PresentPart(g_desk, x0, y0, x1 - x0, y1 - y0);
  }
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
  g_owed.Clear();  // the next picture is composed whole
  g_valid = false;
  g_composedValid = false;
  g_composed = Shown{};
  g_last = Shown{};
  g_lastPresentMs = -1e18;
}

}  // namespace plat
