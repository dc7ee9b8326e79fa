#include "platform/present.h"

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/msgbox.h"

namespace plat {

namespace {
Image g_desk(kDesktopWidth, kDesktopHeight, Rgb(0, 128, 128));
uint64_t g_lastShown = ~uint64_t{0};
double g_lastPresentMs = -1e18;
}  // namespace

uint64_t ShownGeneration() {
  uint64_t g = DesktopGeneration() * 1000003u;
  for (Form* f : ZOrder()) {
    if (!f->Visible()) continue;
    for (Control* c : f->Controls())
      if (auto* p = dynamic_cast<PictureBox*>(c)) g += p->surface.Generation() * 31u + 7u;
  }
  return g;
}

const Image& DesktopPicture() { return g_desk; }

static void PresentIf(bool paced) {
  const uint64_t g = ShownGeneration();
  if (g == g_lastShown) return;  // nothing new: no picture, no wait
  Backend& b = CurrentBackend();
  if (paced) b.PaceFrame(g_lastPresentMs);
  ComposeDesktop(g_desk);
  b.Present(g_desk);
  g_lastShown = g;
  g_lastPresentMs = b.NowMs();
}

void PresentNow() { PresentIf(false); }
void PresentPaced() { PresentIf(true); }

void ResetPresentation() {
  g_lastShown = ~uint64_t{0};
  g_lastPresentMs = -1e18;
}

}  // namespace plat
