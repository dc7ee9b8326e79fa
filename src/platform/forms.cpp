/*
 * Runs a small desktop of windows inside the program: it keeps their stacking order, decides which
 * one is active, and turns raw input into calls on windows and controls. The state sits in one
 * WindowManager plus a few press variables further down, all holding plain pointers, so
 * destructors and ResetDesktop must clear them. A window enters the stacking order at Load and
 * leaves it at Unload. Input is hit-tested from the top down and converted to control pixels
 * before a handler is called. Handlers may hide or unload windows, so state is checked again after
 * several of them.
 */
#include "platform/forms.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/wm_internal.h"

namespace plat {

// Owns none of the windows: Form's constructor and destructor keep `all` up to date. Each change
// to the order or the activation must also raise `generation`, the change counter for
// presentation.
struct WindowManager {
  std::vector<Form*> z;  // loaded windows, bottom to top
  std::vector<Form*> all;
  Form* active = nullptr;
  uint64_t generation = 1;

  // Also adds a window that is not in `z` yet, so callers must make sure it is loaded first.
  void Raise(Form* f) {
    auto it = std::find(z.begin(), z.end(), f);
    if (it != z.end()) z.erase(it);
    z.push_back(f);
    ++generation;
  }
  void Remove(Form* f) {
    auto it = std::find(z.begin(), z.end(), f);
    if (it != z.end()) z.erase(it);
    ++generation;
  }
  // Activation passes to the topmost visible, enabled window.
  void ActivateNext() {
    // Cleared first, so that no window is active when none is both visible and enabled.
    active = nullptr;
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
      if ((*it)->Visible() && (*it)->Enabled()) {
        active = *it;
        PostActivate(active);
        break;
      }
    }
    ++generation;
  }
  // Only drops the flags, without OnUnload; ResetDesktop empties `z` itself after going through
  // all the windows.
  void Forget(Form* f) {
    f->loaded_ = false;
    f->visible_ = false;
  }
  void Activate(Form* f) {
    // Showing the window that is already active posts no second activation.
    if (active == f) return;
    active = f;
    ++generation;
    PostActivate(f);
  }
};

static WindowManager& Wm() {
  // Built on first use, so a window constructed during static initialisation finds it ready. It is
  // complete before that window's constructor ends, and so is destroyed after it.
  static WindowManager wm;
  return wm;
}

int ScreenWidth() { return kDesktopWidth; }
int ScreenHeight() { return kDesktopHeight; }
const std::vector<Form*>& ZOrder() { return Wm().z; }
const std::vector<Form*>& AllForms() { return Wm().all; }
Form* ActiveForm() { return Wm().active; }
uint64_t DesktopGeneration() { return Wm().generation; }
void BumpDesktop() { ++Wm().generation; }
void ForgetFormInput(Form* f);

// The input state of a press (capture, the last press for a double click)
// goes with the windows, so a new run's first click is never the second
// half of the last run's.
void ResetDesktop() {
  for (Form* f : Wm().all) {
    Wm().Forget(f);
    ForgetFormInput(f);
  }
  Wm().z.clear();
  Wm().active = nullptr;
  ++Wm().generation;
}

// ---- controls ----

Control::Control(Form& owner, std::string name, int l, int t, int w, int h)
    : left(l), top(t), width(w), height(h), owner_(owner), name_(std::move(name)),
      d_left_(l), d_top_(t), d_width_(w), d_height_(h) {
  // The order of construction matters: ControlAt searches this list from the end, so of two
  // overlapping controls the later one gets the mouse.
  owner.controls_.push_back(this);
}

void ForgetControlInput(Control* c);

Control::~Control() {
  std::erase(owner_.controls_, this);
  ForgetControlInput(this);
}

// Makes the current values the design ones. Without this call a control set up with visible =
// false comes back visible at the next load, because d_visible_ starts as true.
void Control::SaveDesign() {
  d_left_ = left; d_top_ = top; d_width_ = width; d_height_ = height;
  d_visible_ = visible; d_enabled_ = enabled;
}

void Control::ResetToDesign() {
  left = d_left_; top = d_top_; width = d_width_; height = d_height_;
  visible = d_visible_; enabled = d_enabled_;
  // A press from before the load must not turn into a click afterwards.
  pressed_ = false;
}

void Control::MouseDown(int x, int y, bool dbl) {
  pressed_ = true;
  if (onMouseDown) onMouseDown(x, y);
  if (dbl) {  // the second press of a double-click gives DblClick, not Click
    // Cleared before the handler runs, so the release that follows finds no press and gives no
    // Click.
    pressed_ = false;
    if (onDblClick) onDblClick();
  }
}
void Control::MouseUp(int x, int y) {
  const bool was = pressed_;
  pressed_ = false;
  // A click needs a press here and a release inside the control: with a width of 80, x from 0 to
  // 79 counts. pressed_ is already cleared when the handler runs.
  if (was && x >= 0 && y >= 0 && x < width && y < height && onClick) onClick();
}
void Control::MouseMove(int x, int y) {
  if (onMouseMove) onMouseMove(x, y);
}

Label::Label(Form& owner, std::string name, int l, int t, int w, int h, std::string cap)
    : Control(owner, std::move(name), l, t, w, h), caption(std::move(cap)), d_caption_(caption) {}
// Hides the base version rather than overriding it, so it must be called on a Label. Colours and
// font are not saved, and keep their run-time values across loads.
void Label::SaveDesign() {
  Control::SaveDesign();
  d_caption_ = caption;
  d_tag_ = tag;
}
void Label::ResetToDesign() {
  Control::ResetToDesign();
  caption = d_caption_;
  tag = d_tag_;
}

Button::Button(Form& owner, std::string name, int l, int t, int w, int h, std::string cap)
    : Control(owner, std::move(name), l, t, w, h), caption(std::move(cap)), d_caption_(caption) {}
void Button::ResetToDesign() {
  Control::ResetToDesign();
  caption = d_caption_;
}
void Button::MouseDown(int x, int y, bool) {
  if (!enabled) return;
  Control::MouseDown(x, y, false);  // a second press is a second click
  BumpDesktop();
}
void Button::MouseUp(int x, int y) {
  // Disabled between press and release: the press is dropped without a click.
  if (!enabled) { pressed_ = false; return; }
  BumpDesktop();
  Control::MouseUp(x, y);
}

ListBox::ListBox(Form& owner, std::string name, int l, int t, int w, int h)
    : Control(owner, std::move(name), l, t, w, h) {}
void ListBox::AddItem(const std::string& text) { items_.push_back({text, 0}); BumpDesktop(); }
void ListBox::Clear() { items_.clear(); selected_ = -1; top_ = 0; BumpDesktop(); }
// Fires Click for code as well as for the mouse, but not when the row stays the same; -1 clears
// the selection. The list scrolls just enough to show the row: with 5 visible rows and top_ 0, row
// 7 gives top_ 3, showing rows 3 to 7. The handler comes last, when selection and scroll position
// already agree.
void ListBox::SetListIndex(int i) {
  if (i < -1 || i >= ListCount()) return;
  if (i == selected_) return;
  selected_ = i;
  if (i >= 0 && i < top_) top_ = i;
  if (i >= 0 && i >= top_ + VisibleRows()) top_ = i - VisibleRows() + 1;
  BumpDesktop();
  if (onClick) onClick();
}
void ListBox::SetTopIndex(int i) {
  // With 12 entries and 5 visible rows the last top row is 7. The max keeps the upper limit at 0
  // for a short list, as std::clamp needs limits in order.
  const int maxTop = std::max(0, ListCount() - VisibleRows());
  top_ = std::clamp(i, 0, maxTop);
  BumpDesktop();
}
void ListBox::ResetToDesign() {
  Control::ResetToDesign();
  // Entries have no design copy, so they must be added again after each load, for instance in
  // OnLoad.
  items_.clear();
  selected_ = -1;
  top_ = 0;
}
// A positive delta moves towards the start: from top row 10, delta 1 gives 7. SetTopIndex handles
// the ends.
void ListBox::Wheel(int delta) { SetTopIndex(top_ - delta * 3); }

inline constexpr int kScrollBarWidth = kScrollBarWidthPublic;
void ListBox::MouseDown(int x, int y, bool dbl) {
  if (!enabled) return;
  if (HasScrollBar() && x >= width - kScrollBarWidth - 2) {
    // Arrows at both ends scroll by one row; the track by a page.
    const int inner = height - 4;
    // Takes off the 2-pixel edge. With a height of 104, inner is 100: yy below 16 is the upper
    // arrow, 84 and up the lower one, 16 to 49 a page back and 50 to 83 a page forward.
    const int yy = y - 2;
    if (yy < kScrollBarWidth) SetTopIndex(top_ - 1);
    else if (yy >= inner - kScrollBarWidth) SetTopIndex(top_ + 1);
    else SetTopIndex(yy < inner / 2 ? top_ - VisibleRows() : top_ + VisibleRows());
    return;
  }
  const int row = top_ + (y - 2) / RowHeight();
  // The y test is needed because integer division rounds towards zero: y = 1 would otherwise hit
  // the first visible row.
  if (y < 2 || row >= ListCount()) return;
  if (dbl) {
    // Selects first, so the handler of the double-click finds the right row; Click fires here only
    // if the selection changes.
    SetListIndex(row);
    if (onDblClick) onDblClick();
    return;
  }
  SetListIndex(row);
}

TimerControl::TimerControl(Form& owner, std::string name, int intervalMs, bool enabled)
    : owner_(owner), name_(std::move(name)), interval_(intervalMs), d_interval_(intervalMs),
      enabled_(enabled), d_enabled_(enabled) {
  owner.timers_.push_back(this);
}
TimerControl::~TimerControl() { std::erase(owner_.timers_, this); }

void TimerControl::SetEnabled(bool on) {
  enabled_ = on;
  // A tick still waiting from before is dropped, also when the timer is switched on again.
  pending = false;
  if (on && HasBackend()) dueMs = CurrentBackend().NowMs() + interval_;
}
void TimerControl::SetInterval(int ms) {
  interval_ = ms;
  // The new interval counts from now, not from the previous due time.
  if (enabled_ && HasBackend()) dueMs = CurrentBackend().NowMs() + interval_;
}
void TimerControl::ResetToDesign() {
  // Must come before SetEnabled, which computes the due time from interval_.
  interval_ = d_interval_;
  SetEnabled(d_enabled_);
}

PictureBox::PictureBox(Form& owner, std::string name, int l, int t, int w, int h, Color back)
    : Control(owner, std::move(name), l, t, w, h), surface(w, h, back), designBack(back) {}
void PictureBox::ResetToDesign() {
  Control::ResetToDesign();
  // Needs the design size that Control::ResetToDesign has just restored. The new surface drops the
  // old drawing and its settings, so auto-redraw and picture are set again.
  surface = Surface(width, height, designBack);
  surface.SetAutoRedraw(designAutoRedraw);
  if (designPicture) {
    std::shared_ptr<const Image> picture = designPicture();
    if (picture && !picture->Empty()) surface.SetPicture(std::move(picture));
  }
}

void ForgetFormInput(Form* f);

// Hands the allocator's free pages back to the system, so the memory of an
// unloaded window's pictures stops counting as resident.
static void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// ---- windows ----

Form::Form(std::string name, int w, int h, FrameStyle style, std::string caption)
    : name_(std::move(name)), width_(w), height_(h), style_(style), caption_(caption), d_caption_(std::move(caption)) {
  // Only makes the object known; it joins the stacking order at its first Load.
  Wm().all.push_back(this);
}

// Game windows live for the whole run; test windows may go away.
Form::~Form() {
  WindowManager& wm = Wm();
  wm.all.erase(std::remove(wm.all.begin(), wm.all.end(), this), wm.all.end());
  wm.Remove(this);
  if (wm.active == this) wm.active = nullptr;
  // Controls that are members of the derived window are already destroyed here and have removed
  // themselves from the press state, so this does not follow a dead pointer to one.
  ForgetFormInput(this);
  ForgetQueuedFor(this);
}

// The frame adds 3 pixels a side, or 4 when sizable: a client width of 200 gives 206 or 208.
int Form::OuterWidth() const { return style_ == FrameStyle::None ? width_ : width_ + 2 * (style_ == FrameStyle::Sizable ? 4 : 3); }
int Form::OuterHeight() const {
  if (style_ == FrameStyle::None) return height_;
  const int b = style_ == FrameStyle::Sizable ? 4 : 3;
  // The extra 18 pixels all lie above the client area: a fixed window 100 high is 124 outside, and
  // ClientTop puts its client area 21 below the top.
  return height_ + 2 * b + 18;
}
int Form::ClientLeft() const { return left_ + (OuterWidth() - width_) / 2; }
int Form::ClientTop() const { return top_ + (OuterHeight() - height_) - (OuterWidth() - width_) / 2; }

void Form::Load() {
  if (loaded_) return;
  caption_ = d_caption_;
  visible_ = false;
  enabled_ = true;
  for (Control* c : controls_) c->ResetToDesign();
  // Set before the handlers, so that Load called again from Reset or OnLoad, as SetCaption and
  // Show do, returns at once. The position is not reset and survives a reload.
  loaded_ = true;
  for (TimerControl* t : timers_) t->ResetToDesign();
  Reset();
  Wm().z.insert(Wm().z.begin(), this);  // loaded hidden, below the shown ones
  ++Wm().generation;
  OnLoad();
}

void Form::Unload() {
  if (!loaded_) return;
  OnUnload();
  // OnUnload runs while the window still counts as loaded, and may itself have ended that state,
  // for instance through ResetDesktop.
  if (!loaded_) return;
  const bool wasActive = Wm().active == this;
  visible_ = false;
  loaded_ = false;
  for (TimerControl* t : timers_) t->pending = false;
  for (Control* c : controls_) c->Unloaded();
  // Comes after Unloaded, which releases the pictures' memory in the first place.
  ReturnFreeMemory();
  Wm().Remove(this);
  if (wasActive) Wm().ActivateNext();
}

void Form::Show() {
  Load();
  if (!loaded_) return;  // unloaded by its own load
  visible_ = true;
  Wm().Raise(this);
  // A disabled window is shown and raised, but the activation stays where it was.
  if (enabled_) Wm().Activate(this);
}

void Form::Hide() {
  if (!loaded_ || !visible_) return;
  visible_ = false;
  ++Wm().generation;
  if (Wm().active == this) Wm().ActivateNext();
}

void Form::SetEnabled(bool on) {
  // Load comes first because it sets enabled_ to true; a later load would undo the value set here.
  Load();
  if (enabled_ == on) return;
  enabled_ = on;
  ++Wm().generation;
  if (!on && Wm().active == this) Wm().ActivateNext();
}

bool Form::Active() const { return Wm().active == this; }
void Form::SetCaption(const std::string& c) { Load(); caption_ = c; ++Wm().generation; }
void Form::Move(int l, int t) { left_ = l; top_ = t; ++Wm().generation; }
// A fixed window of 400x300 is 406x324 outside and lands at 197, 138.
void Form::CentreOnScreen() { Move((ScreenWidth() - OuterWidth()) / 2, (ScreenHeight() - OuterHeight()) / 2); }
void Form::ZOrderTop() { if (loaded_) Wm().Raise(this); }

Control* Form::FindControl(const std::string& name) const {
  for (Control* c : controls_)
    if (c->Name() == name) return c;
  return nullptr;
}

// The frame counts as part of the window. A disabled window is returned too, so it shields those
// below it; the callers then drop the input.
Form* FormAt(int x, int y) {
  const auto& z = Wm().z;
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    Form* f = *it;
    if (f->Visible() && x >= f->Left() && y >= f->Top() && x < f->Left() + f->OuterWidth() &&
        y < f->Top() + f->OuterHeight())
      return f;
  }
  return nullptr;
}

// ---- input dispatch ----

namespace {
Control* g_capture = nullptr;  // the control that took the last press
Control* g_lastDownCtl = nullptr;
// Far enough in the past that the first press never counts as a second one.
double g_lastDownMs = -1e18;
int g_lastDownX = 0, g_lastDownY = 0;
Form* g_restoreAfterClick = nullptr;
Form* g_downForm = nullptr;  // the window whose background took the last press
inline constexpr double kDoubleClickMs = 500;

// Disabled controls are returned as well: they swallow the press instead of letting it reach the
// window's background.
Control* ControlAt(Form* f, int x, int y) {
  const int cx = x - f->ClientLeft(), cy = y - f->ClientTop();
  const auto& cs = f->Controls();
  for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
    Control* c = *it;
    if (!c->visible || !c->TakesMouse()) continue;
    if (dynamic_cast<Label*>(c)) continue;  // labels let clicks through to the window
    if (cx >= c->left && cy >= c->top && cx < c->left + c->width && cy < c->top + c->height) return c;
  }
  return nullptr;
}
}  // namespace

void ForgetControlInput(Control* c) {
  if (g_capture == c) g_capture = nullptr;
  if (g_lastDownCtl == c) g_lastDownCtl = nullptr;
}

void ForgetFormInput(Form* f) {
  if (g_capture && &g_capture->Owner() == f) g_capture = nullptr;
  if (g_lastDownCtl && &g_lastDownCtl->Owner() == f) g_lastDownCtl = nullptr;
  if (g_restoreAfterClick == f) g_restoreAfterClick = nullptr;
  if (g_downForm == f) g_downForm = nullptr;
}

void DispatchInput(const InputEvent& in) {
  WindowManager& wm = Wm();
  switch (in.kind) {
    case InputKind::KeyDown: {
      if (in.key == key::F1) { RequestHelp(); return; }
      Form* f = wm.active;
      if (!f || !f->Visible() || !f->Enabled()) return;
      f->OnKeyDown(in.key, in.shift);
      const int ch = KeyPressChar(in.key, in.shift, in.caps);
      // The key-down handler may have unloaded the window, which then gets no KeyPress.
      if (ch && f->Loaded()) f->OnKeyPress(ch);
      return;
    }
    case InputKind::KeyUp: {
      Form* f = wm.active;
      if (f && f->Visible() && f->Enabled()) f->OnKeyUp(in.key, in.shift);
      return;
    }
    case InputKind::MouseMove: {
      // While a control holds the press it gets the moves even from outside its area, so its
      // coordinates may be negative or beyond its size.
      Form* f = g_capture ? &g_capture->Owner() : FormAt(in.x, in.y);
      if (!f || !f->Enabled()) return;
      Control* c = g_capture ? g_capture : ControlAt(f, in.x, in.y);
      if (c) c->MouseMove(in.x - f->ClientLeft() - c->left, in.y - f->ClientTop() - c->top);
      else f->OnMouseMove(in.x - f->ClientLeft(), in.y - f->ClientTop());
      return;
    }
    case InputKind::Wheel: {
      Form* f = FormAt(in.x, in.y);
      if (!f || !f->Enabled()) return;
      if (Control* c = ControlAt(f, in.x, in.y)) c->Wheel(in.wheel);
      return;
    }
    case InputKind::MouseDown: {
      if (in.button != 1) return;
      Form* f = FormAt(in.x, in.y);
      if (!f || !f->Enabled()) return;
      g_restoreAfterClick = nullptr;
      if (f != wm.active) {
        if (f->returnsActivation) g_restoreAfterClick = wm.active;
        // A click activates at once, before the click itself.
        wm.Raise(f);
        // Set directly instead of through Activate, which would post the event; OnActivate runs
        // right here, ahead of the press.
        wm.active = f;
        ++wm.generation;
        if (!f->returnsActivation) f->OnActivate();
        // OnActivate may have hidden or unloaded the window; the press is then dropped.
        if (!f->Loaded() || !f->Visible()) return;
      }
      Control* c = ControlAt(f, in.x, in.y);
      const double now = CurrentBackend().NowMs();
      const bool dbl = c == g_lastDownCtl && now - g_lastDownMs <= kDoubleClickMs &&
                       std::abs(in.x - g_lastDownX) <= 4 && std::abs(in.y - g_lastDownY) <= 4;
      // A double-click uses up both presses: with presses at 0, 300 and 500 ms on one spot, the
      // second is double and the third is single again.
      g_lastDownCtl = dbl ? nullptr : c;
      g_lastDownMs = dbl ? -1e18 : now;
      g_lastDownX = in.x;
      g_lastDownY = in.y;
      // Recorded before MouseDown is called, so that a handler which destroys the control or
      // resets the desktop can still clear it.
      g_capture = c;
      g_downForm = c ? nullptr : f;
      if (c && c->enabled) c->MouseDown(in.x - f->ClientLeft() - c->left, in.y - f->ClientTop() - c->top, dbl);
      return;
    }
    case InputKind::MouseUp: {
      if (in.button != 1) return;
      Control* c = g_capture;
      // Cleared before any handler runs, so input dispatched from inside a click handler does not
      // see this press again.
      g_capture = nullptr;
      Form* restore = g_restoreAfterClick;
      g_restoreAfterClick = nullptr;
      if (c) {
        Form& f = c->Owner();
        if (f.Loaded() && f.Enabled()) c->MouseUp(in.x - f.ClientLeft() - c->left, in.y - f.ClientTop() - c->top);
      } else if (Form* f = FormAt(in.x, in.y); f && f == g_downForm && f->Enabled()) {
        // Press and release must fall on the same window, and the press on its background; the
        // release may be over one of its controls.
        f->OnClick();
      }
      g_downForm = nullptr;
      // The bar gives the activation back without an Activate event.
      if (restore && restore->Visible() && restore->Enabled()) {
        wm.active = restore;
        ++wm.generation;
      }
      return;
    }
    case InputKind::Quit: return;
  }
}

}  // namespace plat
