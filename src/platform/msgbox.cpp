/*
 * Shows modal message boxes and holds the caller until the box is answered. MsgBox first offers
 * the box to the responder; when that declines, it lays the box out, puts it on the stack g_open
 * and pumps events in a loop of its own. MsgBoxInput acts on the topmost box only, and the answer
 * it stores there ends that box's loop. DrawMsgBox paints the whole stack from the bottom up.
 * Drawing, hit tests and MsgBoxButtonCentre share ButtonRect, so they agree on where a button is.
 */
#include "platform/msgbox.h"

#include <algorithm>
#include <limits>

#include "platform/backend.h"
#include "platform/chrome.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/present.h"
#include "platform/wm_internal.h"
#include "platform/wrap.h"

namespace plat {

namespace {
struct OpenBox {
  MsgRecord rec;
  bool answered = false;
  int pressed = -1;  // button index held down
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<std::string> lines;
};
// The pointers lead to locals of running MsgBox calls; each call takes its own out before it ends.
std::vector<OpenBox*> g_open;  // a stack: a box opened from a box's pump lies on top
std::vector<MsgRecord> g_log;
MsgResponder g_responder;

FontSpec BoxFont() { return FontSpec{}; }
inline constexpr int kBtnW = 75, kBtnH = 23, kIcon = 32;

int ButtonCount(const OpenBox& b) { return b.rec.buttons == MsgButtons::YesNo ? 2 : 1; }
const char* ButtonText(const OpenBox& b, int i) {
  if (b.rec.buttons == MsgButtons::Ok) return "OK";
  return i == 0 ? "はい(Y)" : "いいえ(N)";
}
MsgAnswer ButtonAnswer(const OpenBox& b, int i) {
  if (b.rec.buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  return i == 0 ? MsgAnswer::Yes : MsgAnswer::No;
}
// Outer box geometry; buttons in desktop pixels.
void Layout(OpenBox& b) {
  const FontSpec f = BoxFont();
  b.lines = WrapText(b.rec.text, 560, [&](const std::string& s) { return chrome::TextWidth(f, s); });
  int tw = 0;
  for (const auto& l : b.lines) tw = std::max(tw, chrome::TextWidth(f, l));
  // At least 1, so a font without a height still gives each line some room.
  const int lh = std::max(1, chrome::LineHeight(f));
  const int iconW = b.rec.icon == MsgIcon::None ? 0 : kIcon + 12;
  const int textH = std::max(lh * static_cast<int>(b.lines.size()), b.rec.icon == MsgIcon::None ? 0 : kIcon);
  // The widest of text, button row and minimum wins: a Yes/No box without icon and with text 50
  // wide gives max(74, 182, 120) = 182, so the box is 188 wide.
  const int cw = std::max({iconW + tw + 24, ButtonCount(b) * (kBtnW + 8) + 16, 120});
  const int ch = 16 + textH + 16 + kBtnH + 12;
  b.w = cw + 6;
  // The extra 6 and 18 must match DrawMsgBox, which starts the inside 3 pixels from the left and 3
  // + 18 from the top.
  b.h = ch + 6 + 18;
  b.x = (kDesktopWidth - b.w) / 2;
  b.y = (kDesktopHeight - b.h) / 2;
}
void ButtonRect(const OpenBox& b, int i, int& x, int& y) {
  const int n = ButtonCount(b);
  const int total = n * kBtnW + (n - 1) * 8;
  // The row of buttons is centred: in a Yes/No box 188 wide the row takes 158, so the buttons
  // start 15 and 98 pixels from the left edge.
  x = b.x + (b.w - total) / 2 + i * (kBtnW + 8);
  y = b.y + b.h - 3 - 12 - kBtnH;
}
void Answer(OpenBox& b, MsgAnswer a) {
  b.rec.answer = a;
  b.answered = true;
}
}  // namespace

void SetMsgResponder(MsgResponder responder) { g_responder = std::move(responder); }
const std::vector<MsgRecord>& MsgLog() { return g_log; }
void ClearMsgLog() { g_log.clear(); }
bool MsgBoxOpen() { return !g_open.empty(); }
// The record belongs to a running MsgBox call, so the pointer must not be kept after that box
// closes.
const MsgRecord* OpenMsgBox() { return g_open.empty() ? nullptr : &g_open.back()->rec; }

bool MsgBoxButtonCentre(int index, int& x, int& y) {
  if (g_open.empty() || index < 0 || index >= ButtonCount(*g_open.back())) return false;
  ButtonRect(*g_open.back(), index, x, y);
  x += kBtnW / 2;
  y += kBtnH / 2;
  return true;
}

MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
  OpenBox box;
  box.rec = MsgRecord{text, buttons, icon, title.empty() ? std::string(kAppTitle) : title, MsgAnswer::Ok};
  MsgAnswer a = MsgAnswer::Ok;
  // The answer starts as Ok, so a responder that returns true without setting it answers Ok even
  // to a Yes/No box.
  if (g_responder && g_responder(box.rec, a)) {
    box.rec.answer = a;
    g_log.push_back(box.rec);
    return a;
  }
  // The geometry has to be ready before the box is on the stack, where drawing and hit tests read
  // it.
  Layout(box);
  g_open.push_back(&box);
  BumpDesktop();
  // A destructor does the removal so that it also happens when the loop is left by an exception,
  // such as the headless backend's TestTimeout; otherwise g_open would keep a pointer to a dead
  // local. In that case the box is not logged.
  struct Close {
    OpenBox* b;
    ~Close() {
      g_open.erase(std::remove(g_open.begin(), g_open.end(), b), g_open.end());
      BumpDesktop();
    }
  } close{&box};
  Backend& be = CurrentBackend();
  PresentNow();
  // The box's own loop: only input is dispatched, no timer fires.
  while (!box.answered) {
    Pump();
    // The pump may have delivered the answer; going on to the wait would then block until some
    // further input came.
    if (box.answered) break;
    // Posted window events wait for the box to close: only input wakes it.
    if (!InputQueued()) {
      PresentNow();  // a pressed button the pump left for later
      be.WaitEventUntil(std::numeric_limits<double>::infinity());
    }
  }
  // Logged on closing, so a box opened from this one's pump comes before it in the log.
  g_log.push_back(box.rec);
  return box.rec.answer;
}

void MsgBoxInput(const InputEvent& in) {
  // There must be an open box: back() on an empty stack is undefined.
  OpenBox& b = *g_open.back();
  // Input that follows the answer before the loop ends must not change it.
  if (b.answered) return;
  const bool ok = b.rec.buttons == MsgButtons::Ok;
  switch (in.kind) {
    case InputKind::KeyDown:
      // Enter takes the first button. Esc and Space count only in an OK box, so a Yes/No box needs
      // an explicit choice.
      if (in.key == key::Enter) Answer(b, ok ? MsgAnswer::Ok : MsgAnswer::Yes);
      else if (ok && (in.key == key::Esc || in.key == key::Space)) Answer(b, MsgAnswer::Ok);
      else if (!ok && in.key == 'Y') Answer(b, MsgAnswer::Yes);
      else if (!ok && in.key == 'N') Answer(b, MsgAnswer::No);
      return;
    case InputKind::MouseDown:
    case InputKind::MouseUp: {
      if (in.button != 1) return;
      for (int i = 0; i < ButtonCount(b); ++i) {
        int bx, by;
        ButtonRect(b, i, bx, by);
        const bool inside = in.x >= bx && in.y >= by && in.x < bx + kBtnW && in.y < by + kBtnH;
        if (in.kind == InputKind::MouseDown && inside) b.pressed = i;
        // Press and release must fall on the same button; releasing elsewhere cancels the press.
        if (in.kind == InputKind::MouseUp && inside && b.pressed == i) Answer(b, ButtonAnswer(b, i));
      }
      // Cleared only after the loop, which still compares against it.
      if (in.kind == InputKind::MouseUp) b.pressed = -1;
      BumpDesktop();
      return;
    }
    default: return;
  }
}

static void DrawIcon(Image& d, MsgIcon icon, int x, int y) {
  const int c = kIcon / 2;
  switch (icon) {
    case MsgIcon::None: return;
    case MsgIcon::Question: {
      chrome::Disc(d, x + c, y + c, c - 1, Rgb(0, 0, 0));
      chrome::Disc(d, x + c, y + c, c - 3, Rgb(255, 255, 255));
      FontSpec f; f.points = 18; f.bold = true;
      chrome::Text(d, x + c - chrome::TextWidth(f, "?") / 2, y + c - chrome::LineHeight(f) / 2, f, "?", Rgb(0, 0, 255));
      return;
    }
    case MsgIcon::Exclamation: {
      chrome::Triangle(d, x + c, y + 1, kIcon - 2, Rgb(0, 0, 0));
      chrome::Triangle(d, x + c, y + 4, kIcon - 6, Rgb(255, 255, 0));
      chrome::Fill(d, x + c - 2, y + 11, 4, 11, Rgb(0, 0, 0));
      chrome::Fill(d, x + c - 2, y + 24, 4, 4, Rgb(0, 0, 0));
      return;
    }
    case MsgIcon::Stop: {
      chrome::Disc(d, x + c, y + c, c - 1, Rgb(128, 0, 0));
      chrome::Disc(d, x + c, y + c, c - 2, Rgb(255, 0, 0));
      for (int i = -7; i <= 7; ++i) {
        // Two diagonals of 3 x 3 blocks form a white cross 17 pixels across, centred on the disc.
        chrome::Fill(d, x + c + i - 1, y + c + i - 1, 3, 3, Rgb(255, 255, 255));
        chrome::Fill(d, x + c + i - 1, y + c - i - 1, 3, 3, Rgb(255, 255, 255));
      }
      return;
    }
  }
}

void DrawMsgBox(Image& d) {
  for (OpenBox* pb : g_open) {
    OpenBox& b = *pb;
    chrome::Frame(d, b.x, b.y, b.w, b.h, false, false, pb == g_open.back(), b.rec.title);
    const int cx = b.x + 3, cy = b.y + 3 + 18;
    int tx = cx + 12;
    if (b.rec.icon != MsgIcon::None) {
      DrawIcon(d, b.rec.icon, cx + 12, cy + 12);
      tx += kIcon + 12;
    }
    const FontSpec f = BoxFont();
    const int lh = chrome::LineHeight(f);
    int ty = cy + 16;
    if (b.rec.icon != MsgIcon::None && lh * static_cast<int>(b.lines.size()) < kIcon)
      ty += (kIcon - lh * static_cast<int>(b.lines.size())) / 2 - 4;
    for (const auto& l : b.lines) {
      chrome::Text(d, tx, ty, f, l, 0);
      ty += lh;
    }
    for (int i = 0; i < ButtonCount(b); ++i) {
      int bx, by;
      ButtonRect(b, i, bx, by);
      chrome::Fill(d, bx, by, kBtnW, kBtnH, chrome::kFace);
      chrome::Raised(d, bx, by, kBtnW, kBtnH, b.pressed == i);
      if (i == 0) {  // the default button's dark outline
        chrome::Fill(d, bx - 1, by - 1, kBtnW + 2, 1, 0);
        chrome::Fill(d, bx - 1, by + kBtnH, kBtnW + 2, 1, 0);
        chrome::Fill(d, bx - 1, by - 1, 1, kBtnH + 2, 0);
        chrome::Fill(d, bx + kBtnW, by - 1, 1, kBtnH + 2, 0);
      }
      chrome::CentredText(d, bx, by, kBtnW, kBtnH, f, ButtonText(b, i), 0);
    }
  }
}

}  // namespace plat
