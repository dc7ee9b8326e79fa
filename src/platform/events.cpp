#include "platform/events.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <limits>

#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/present.h"
#include "platform/vb.h"
#include "platform/wm_internal.h"

namespace plat {

namespace {
std::deque<QueuedEvent> g_queue;
std::vector<InputEvent> g_polled;
std::function<bool()> g_step;
std::function<void()> g_help;
std::function<void()> g_close;
int g_depth = 0;  // dispatched handlers running
constexpr double kTimerJitterMs = 13;  // the longest battle step is 12 ms
struct InHandler {
  InHandler() { ++g_depth; }
  ~InHandler() { --g_depth; }
  InHandler(const InHandler&) = delete;
  InHandler& operator=(const InHandler&) = delete;
};
}  // namespace

int DispatchDepth() { return g_depth; }

namespace {
bool g_inLoop = false;  // the top-level loop's own pass (or the battle step) is running
struct InLoop {
  bool was = g_inLoop;
  InLoop() { g_inLoop = true; }
  ~InLoop() { g_inLoop = was; }
  InLoop(const InLoop&) = delete;
  InLoop& operator=(const InLoop&) = delete;
};
}  // namespace

bool InTopLevelPass() { return g_inLoop && g_depth == 0; }

int KeyPressChar(int k, int shift, bool caps) {
  const bool sh = (shift & kShiftMask) != 0;
  if (k >= key::A && k <= key::Z) {
    if (shift & kCtrlMask) return k - key::A + 1;
    if (shift & kAltMask) return 0;
    const bool upper = sh != caps;
    return upper ? k : k + 32;
  }
  if (shift & (kCtrlMask | kAltMask)) return 0;
  if (k == key::Enter || k == key::Backspace || k == key::Esc || k == key::Space) return k;
  if (k >= key::Numpad0 && k <= key::Numpad0 + 9) return '0' + (k - key::Numpad0);
  if (k >= key::Digit0 && k <= key::Digit0 + 9) {
    static const char shifted[] = ")!\"#$%&'()";  // Japanese layout: Shift+0 gives nothing printable
    if (!sh) return k;
    return k == key::Digit0 ? 0 : shifted[k - key::Digit0];
  }
  return 0;
}

void PostEvent(QueuedEvent e) { g_queue.push_back(std::move(e)); }
void ForgetQueuedFor(Form* f) {
  std::erase_if(g_queue, [f](const QueuedEvent& e) { return e.form == f; });
}
void PostActivate(Form* form) { PostEvent({QueuedEvent::Activate, form, {}}); }
void PostPaint(Form* form) { PostEvent({QueuedEvent::Paint, form, {}}); }
bool QueueEmpty() { return g_queue.empty(); }
bool InputQueued() {
  return std::any_of(g_queue.begin(), g_queue.end(), [](const QueuedEvent& e) { return e.kind == QueuedEvent::Input; });
}

void SetStepHook(std::function<bool()> step) { g_step = std::move(step); }
void SetHelpHook(std::function<void()> help) { g_help = std::move(help); }
void SetCloseHook(std::function<void()> close) { g_close = std::move(close); }
void RequestHelp() {
  if (g_help) g_help();
}

void ResetEvents() {
  g_queue.clear();
  g_polled.clear();
  ResetPresentation();
}

// Errors must not cross a pump: ProgramEnd, FatalError and TestTimeout pass,
// anything else that escapes a handler becomes fatal.
template <class F>
static void Guarded(F&& f) {
  try {
    f();
  } catch (const VbError& e) {
    throw FatalError{"実行時エラー '" + std::to_string(e.number) + "':\n" + e.text};
  } catch (const std::exception& e) {
    throw FatalError{e.what()};
  }
}

void PollInput() {
  g_polled.clear();
  CurrentBackend().Poll(g_polled);
  // Closing the real window waits its turn with the rest of the input.
  for (const InputEvent& in : g_polled) PostEvent({QueuedEvent::Input, nullptr, in});
}

// The next queued event the current modality may dispatch; while a message
// box is open only input is taken (posted window events wait).
static bool PopNext(QueuedEvent& out) {
  const bool modal = MsgBoxOpen();
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (modal && it->kind != QueuedEvent::Input) continue;
    out = std::move(*it);
    g_queue.erase(it);
    return true;
  }
  return false;
}

static void Dispatch(const QueuedEvent& e) {
  switch (e.kind) {
    case QueuedEvent::Activate:
      // Delivered only if its window is still the active one.
      if (e.form->Visible() && ActiveForm() == e.form) e.form->OnActivate();
      break;
    case QueuedEvent::Paint:
      if (e.form->Visible()) e.form->OnPaint();
      break;
    case QueuedEvent::Input:
      // While a message box is open, closing the window does nothing.
      if (MsgBoxOpen()) MsgBoxInput(e.input);
      else if (e.input.kind != InputKind::Quit) DispatchInput(e.input);
      else if (g_close) g_close();
      else throw ProgramEnd{};
      break;
  }
}

// Whether the timer runs now: enabled with an interval, and not idle behind
// its hidden window.
static bool Ticking(const TimerControl& t, const Form& f) {
  return t.Enabled() && t.Interval() > 0 && !(t.idleWhileHidden && !f.Visible());
}

static void FireTimers() {
  if (MsgBoxOpen()) return;
  Backend& b = CurrentBackend();
  const double now = b.NowMs();
  // Mark every due timer (at most one pending tick each), then fire them.
  std::vector<TimerControl*> due;
  for (Form* f : ZOrder()) {
    for (TimerControl* t : f->Timers()) {
      if (!Ticking(*t, *f)) continue;
      if (now >= t->dueMs) {
        // A pump that comes a little late (by less than a battle step) keeps
        // the timer's beat, so the step loop's pumps do not stretch every
        // interval of the 20 ms frame clock; a later pump starts it afresh.
        t->pending = true;
        const double i = t->Interval();
        t->dueMs = now - t->dueMs < std::min(i, kTimerJitterMs) ? t->dueMs + i : now + i;
      }
      if (t->pending) due.push_back(t);
    }
  }
  for (TimerControl* t : due) {
    if (!t->pending || t->running || !t->Owner().Loaded() || !t->Enabled()) continue;
    t->pending = false;
    t->running = true;
    struct Done { TimerControl* t; ~Done() { t->running = false; } } done{t};
    InHandler in;
    if (t->onTimer) Guarded([&] { t->onTimer(); });
  }
}

void Pump() {
  Backend& b = CurrentBackend();
  b.PumpCost();
  PollInput();
  QueuedEvent e;
  while (PopNext(e)) {
    InHandler in;
    Guarded([&] { Dispatch(e); });
  }
  FireTimers();
  PresentPaced();
}

double NextTimerDueMs() {
  double next = std::numeric_limits<double>::infinity();
  for (Form* f : ZOrder())
    for (TimerControl* t : f->Timers())
      if (Ticking(*t, *f) && !t->running)  // a running timer cannot tick
        next = std::min(next, t->pending ? 0.0 : t->dueMs);
  return next;
}

void WaitForEventOrTimer() {
  PresentNow();
  if (!g_queue.empty()) return;
  CurrentBackend().WaitEventUntil(NextTimerDueMs());
}

void RunOneIteration() {
  InLoop pass;
  if (g_step && g_step()) return;
  WaitForEventOrTimer();
  Pump();
}

void RunLoop() {
  for (;;) RunOneIteration();
}

void RunLoopFromHandler() {
  if (g_depth <= 1) return;
  // The handlers below never resume: for the loop's pumps and pictures this
  // is the top level now. An exception that ends the run unwinds them.
  struct Below {
    int depth = g_depth;
    bool inLoop = g_inLoop;
    ~Below() {
      g_depth = depth;
      g_inLoop = inLoop;
    }
  } below;
  g_depth = 0;
  RunLoop();
}

void OpenHelpFile(const std::string& path) { CurrentBackend().OpenHelp(path); }

}  // namespace plat
