// Windows and their controls, drawn by our own window manager on an 800x600
// desktop. Window objects live for the whole run; Load resets their state.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cstddef>

#include "platform/image.h"
#include "platform/surface.h"

namespace plat {

class Form;

inline constexpr int kDesktopWidth = 800, kDesktopHeight = 600;
inline constexpr int kScrollBarWidthPublic = 16;
int ScreenWidth();
int ScreenHeight();

enum class FrameStyle { None, FixedDialog, Sizable };

class Control {
 public:
  Control(Form& owner, std::string name, int left, int top, int width, int height);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();
  const std::string& Name() const { return name_; }
  Form& Owner() const { return owner_; }
  int left, top, width, height;
  bool visible = true;
  bool enabled = true;
  // Design values back in place (called by the window's Load).
  virtual void ResetToDesign();
  // Its window was unloaded: what it drew need not be kept (the next load
  // resets it to its design).
  virtual void Unloaded() {}
  virtual void Draw(Image& desk, int ox, int oy) const = 0;
  // A fingerprint of everything that Draw shows except a picture box's
  // pixels: the presenter recomposes when it changes, so a caption or
  // visibility written straight into a field is shown at the next picture.
  virtual uint64_t Look() const;
  virtual bool TakesMouse() const { return true; }
  // Mouse in control pixels.
  virtual void MouseDown(int x, int y, bool dbl);
  virtual void MouseUp(int x, int y);
  virtual void MouseMove(int x, int y);
  virtual void Wheel(int delta) { (void)delta; }
  std::function<void()> onClick, onDblClick;
  std::function<void(int x, int y)> onMouseMove, onMouseDown;
 protected:
  void SaveDesign();
  Form& owner_;
  std::string name_;
  bool pressed_ = false;
 private:
  int d_left_, d_top_, d_width_, d_height_;
  bool d_visible_ = true, d_enabled_ = true;
};

class Label : public Control {
 public:
  Label(Form& owner, std::string name, int left, int top, int width, int height, std::string caption = {});
  std::string caption, tag;
  Color foreColor = 0, backColor = Rgb(192, 192, 192);
  bool transparent = true, wordWrap = true, centred = false, border = false;
  FontSpec font;
  void ResetToDesign() override;
  void Draw(Image& desk, int ox, int oy) const override;
  uint64_t Look() const override;
  void SaveDesign();
 private:
  std::string d_caption_, d_tag_;
};

class Button : public Control {
 public:
  Button(Form& owner, std::string name, int left, int top, int width, int height, std::string caption);
  std::string caption;
  FontSpec font;
  void ResetToDesign() override;
  void Draw(Image& desk, int ox, int oy) const override;
  uint64_t Look() const override;
  void MouseDown(int x, int y, bool dbl) override;
  void MouseUp(int x, int y) override;
 private:
  std::string d_caption_;
};

class ListBox : public Control {
 public:
  ListBox(Form& owner, std::string name, int left, int top, int width, int height);
  FontSpec font;
  void AddItem(const std::string& text);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::string& List(int i) const { return items_.at(static_cast<size_t>(i)).text; }
  int ItemData(int i) const { return items_.at(static_cast<size_t>(i)).data; }
  void SetItemData(int i, int data) { items_.at(static_cast<size_t>(i)).data = data; }
  int NewIndex() const { return ListCount() - 1; }   // the last added entry
  int ListIndex() const { return selected_; }        // -1: none
  void SetListIndex(int i);                          // fires Click when it changes
  std::string Text() const { return selected_ < 0 ? std::string() : List(selected_); }
  int TopIndex() const { return top_; }
  void SetTopIndex(int i);
  int VisibleRows() const;
  void ResetToDesign() override;
  void Draw(Image& desk, int ox, int oy) const override;
  uint64_t Look() const override;
  void MouseDown(int x, int y, bool dbl) override;
  void MouseUp(int, int) override {}
  void Wheel(int delta) override;
 private:
  struct Item { std::string text; int data = 0; };
  std::vector<Item> items_;
  int selected_ = -1, top_ = 0;
  int RowHeight() const;
  bool HasScrollBar() const { return ListCount() > VisibleRows(); }
};

// A picture box: a drawing surface that can take the mouse.
class PictureBox : public Control {
 public:
  PictureBox(Form& owner, std::string name, int left, int top, int width, int height, Color back = Rgb(255, 255, 255));
  Surface surface;
  // The picture it has by design, asked for when its window loads (so a
  // picture is decoded only once a window that shows it is used), and shared
  // with the surface rather than copied.
  std::function<std::shared_ptr<const Image>()> designPicture;
  bool designAutoRedraw = false;
  Color designBack;
  void ResetToDesign() override;
  void Unloaded() override { surface.ReleaseImages(); }
  void Draw(Image& desk, int ox, int oy) const override;
  bool TakesMouse() const override { return visible; }
};

class TimerControl {
 public:
  TimerControl(Form& owner, std::string name, int intervalMs, bool enabled);
  ~TimerControl();
  TimerControl(const TimerControl&) = delete;
  TimerControl& operator=(const TimerControl&) = delete;
  const std::string& Name() const { return name_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);      // on: restarts the interval
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  std::function<void()> onTimer;
  // Set for a timer whose handler does nothing while its window is hidden:
  // the loop neither wakes for it nor fires it then, and once the window
  // shows again it fires at the next pump and keeps its interval from there.
  bool idleWhileHidden = false;
  void ResetToDesign();
  // Scheduler side.
  double dueMs = 0;
  bool pending = false;
  bool running = false;
  Form& Owner() const { return owner_; }
 private:
  Form& owner_;
  std::string name_;
  int interval_, d_interval_;
  bool enabled_, d_enabled_;
};

class Form {
 public:
  Form(std::string name, int clientWidth, int clientHeight, FrameStyle style, std::string caption);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }
  void Load();     // once; resets the state to the design values, then OnLoad
  void Unload();   // OnUnload, hide, timers stop; the object stays
  void Show();     // loads, shows, raises; activation is posted
  void Hide();
  void EnsureLoaded() { Load(); }
  bool Loaded() const { return loaded_; }
  bool Visible() const { return loaded_ && visible_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool Active() const;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  int Left() const { return left_; }
  int Top() const { return top_; }
  void Move(int left, int top);
  void CentreOnScreen();    // by the outer size
  void ZOrderTop();          // to the front without activation
  int ClientWidth() const { return width_; }
  int ClientHeight() const { return height_; }
  int OuterWidth() const;
  int OuterHeight() const;
  int ClientLeft() const;    // desktop position of the client area
  int ClientTop() const;
  FrameStyle Style() const { return style_; }
  Color backColor = Rgb(192, 192, 192);
  bool keyPreview = false;
  // A click on this window gives the activation back to the window that
  // was active before, without posting Activate (the bar).
  bool returnsActivation = false;

  const std::vector<Control*>& Controls() const { return controls_; }
  const std::vector<TimerControl*>& Timers() const { return timers_; }
  Control* FindControl(const std::string& name) const;

  // Events (the default handlers do nothing).
  virtual void OnLoad() {}
  virtual void OnUnload() {}
  virtual void OnActivate() {}
  virtual void OnPaint() {}
  virtual void OnKeyDown(int keyCode, int shift) { (void)keyCode; (void)shift; }
  virtual void OnKeyUp(int keyCode, int shift) { (void)keyCode; (void)shift; }
  virtual void OnKeyPress(int ch) { (void)ch; }
  virtual void OnClick() {}          // on the background
  virtual void OnMouseMove(int x, int y) { (void)x; (void)y; }

 protected:
  // The window's own variables back to their initial values (at each Load).
  virtual void Reset() {}

 private:
  friend class Control;
  friend class TimerControl;
  friend struct WindowManager;
  std::string name_;
  int width_, height_;
  FrameStyle style_;
  std::string caption_, d_caption_;
  bool loaded_ = false, visible_ = false, enabled_ = true;
  int left_ = 0, top_ = 0;
  std::vector<Control*> controls_;
  std::vector<TimerControl*> timers_;
};

// Every window object, in the order they were made.
const std::vector<Form*>& AllForms();
// The desktop's windows, bottom to top (loaded ones only).
const std::vector<Form*>& ZOrder();
Form* ActiveForm();
// The window manager's change counter (for presentation).
uint64_t DesktopGeneration();
void BumpDesktop();
// Hit test in desktop pixels: the window and (maybe) control under a point.
Form* FormAt(int x, int y);
// Starts a new run (tests, driver): every window counts as unloaded again,
// without running any handler.
void ResetDesktop();

// Composes every visible window into the desktop picture.
void ComposeDesktop(Image& desk);
// The same for one rectangle of it; the rest of desk stays as it was.
void ComposeDesktopPart(Image& desk, int x, int y, int w, int h);
// Takes a rectangle of the desktop that shows one picture box and nothing
// over it, copied from the box (at left, top on the desktop) somewhere else
// than the desktop picture.
class DirectParts {
 public:
  virtual ~DirectParts() = default;
  virtual void Take(const Rect& part, const Image& box, int left, int top) = 0;
};
// The same for each of the rectangles, as ComposeDesktopPart one after the
// other gives them; the windows are looked at once for all of them, and a
// rectangle that shows one picture box and nothing over it is copied from
// the box straight away: into desk, or, given direct, handed to it instead
// (desk keeps what it had there).
void ComposeDesktopParts(Image& desk, const std::vector<Rect>& parts, DirectParts* direct = nullptr);

}  // namespace plat
