// Composing the windows into the desktop picture and drawing the controls.
#include <algorithm>
#include <functional>

#include "platform/chrome.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/wrap.h"

namespace plat {

void DrawMsgBox(Image& desk);  // msgbox.cpp

namespace {
// Fingerprints of what the controls show.
struct LookHash {
  uint64_t h = 1469598103934665603ull;
  LookHash& Add(uint64_t v) {
    // Mixing in shifted copies of h makes the order of the Add calls count. Equal looks give equal
    // fingerprints within a run, while different looks could in rare cases share one.
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return *this;
  }
  LookHash& Add(const std::string& s) { return Add(std::hash<std::string>{}(s)); }
  LookHash& Add(const FontSpec& f) {
    return Add(f.name).Add(std::hash<double>{}(f.points)).Add(f.bold * 2u + f.italic);
  }
};
}  // namespace

uint64_t Control::Look() const {
  LookHash k;
  // The inner casts to 32 bits stop a negative top from spreading its sign over left: -1 becomes
  // 0xFFFFFFFF in the low half only.
  k.Add(static_cast<uint64_t>(static_cast<uint32_t>(left)) << 32 | static_cast<uint32_t>(top));
  k.Add(static_cast<uint64_t>(static_cast<uint32_t>(width)) << 32 | static_cast<uint32_t>(height));
  // One bit for each state, so no two combinations share a value: visible and enabled but not
  // pressed is 4 + 2 = 6.
  return k.Add(visible * 4u + enabled * 2u + pressed_).h;
}
uint64_t Label::Look() const {
  LookHash k;
  k.Add(Control::Look()).Add(caption).Add(font).Add(static_cast<uint64_t>(foreColor) << 32 | backColor);
  return k.Add(transparent * 8u + wordWrap * 4u + centred * 2u + border).h;
}
uint64_t Button::Look() const { return LookHash{}.Add(Control::Look()).Add(caption).Add(font).h; }
// The text of each item goes in, even of those scrolled out of view, so the cost grows with the
// whole list. Scrolling and selecting show up through top_ and selected_.
uint64_t ListBox::Look() const {
  LookHash k;
  k.Add(Control::Look()).Add(font).Add(static_cast<uint64_t>(selected_)).Add(static_cast<uint64_t>(top_));
  for (const Item& it : items_) k.Add(it.text);
  return k.h;
}

void Label::Draw(Image& desk, int ox, int oy) const {
  const int x = ox + left, y = oy + top;
  if (!transparent) chrome::Fill(desk, x, y, width, height, backColor);
  if (border) {
    chrome::Fill(desk, x, y, width, 1, 0);
    chrome::Fill(desk, x, y + height - 1, width, 1, 0);
    chrome::Fill(desk, x, y, 1, height, 0);
    chrome::Fill(desk, x + width - 1, y, 1, height, 0);
  }
  // Both branches measure with chrome::TextWidth, which also centres the lines below. Without word
  // wrap the limit is 1 << 30 pixels, far beyond the width of a real caption.
  const auto lines = wordWrap ? WrapText(caption, width, [&](const std::string& s) { return chrome::TextWidth(font, s); })
                              : WrapText(caption, 1 << 30, [&](const std::string& s) { return chrome::TextWidth(font, s); });
  const int lh = chrome::LineHeight(font);
  int yy = y + (border ? 1 : 0);
  // The lines are not cut at the label's height, so text may run past the box and is held back
  // only by the clip.
  for (const auto& l : lines) {
    const int xx = centred ? x + (width - chrome::TextWidth(font, l)) / 2 : x + (border ? 1 : 0);
    chrome::Text(desk, xx, yy, font, l, foreColor);
    yy += lh;
  }
}

void Button::Draw(Image& desk, int ox, int oy) const {
  const int x = ox + left, y = oy + top;
  chrome::Fill(desk, x, y, width, height, chrome::kFace);
  chrome::Raised(desk, x, y, width, height, pressed_);
  const int d = pressed_ ? 1 : 0;
  chrome::CentredText(desk, x + d, y + d, width, height, font, caption, enabled ? chrome::kDark : chrome::kShadow);
}

int ListBox::RowHeight() const { return std::max(1, chrome::LineHeight(font)); }
// The 4 stands for two pixels of edge at the top and two at the bottom. Rows that fit only in part
// are not counted: a height of 100 with rows of 16 gives 96 / 16 = 6. The floor of 1 still shows a
// row in a very low box.
int ListBox::VisibleRows() const { return std::max(1, (height - 4) / RowHeight()); }

void ListBox::Draw(Image& desk, int ox, int oy) const {
  const int x = ox + left, y = oy + top;
  chrome::Fill(desk, x, y, width, height, Rgb(255, 255, 255));
  chrome::Sunken(desk, x, y, width, height);
  const bool bar = HasScrollBar();
  const int textW = width - 4 - (bar ? kScrollBarWidthPublic : 0);
  const int rh = RowHeight();
  for (int r = 0; r < VisibleRows() && top_ + r < ListCount(); ++r) {
    const int i = top_ + r;
    const int yy = y + 2 + r * rh;
    const bool sel = i == selected_;
    if (sel) chrome::Fill(desk, x + 2, yy, textW, rh, chrome::kCaption);
    chrome::Text(desk, x + 3, yy, font, items_[static_cast<size_t>(i)].text, sel ? chrome::kLight : chrome::kDark);
  }
  if (bar) {
    const int bx = x + width - 2 - kScrollBarWidthPublic, by = y + 2, bh = height - 4, s = kScrollBarWidthPublic;
    chrome::Fill(desk, bx, by, s, bh, Rgb(224, 224, 224));
    chrome::Fill(desk, bx, by, s, s, chrome::kFace);
    chrome::Raised(desk, bx, by, s, s, false);
    chrome::Triangle(desk, bx + s / 2, by + 5, 5, chrome::kDark);
    chrome::Fill(desk, bx, by + bh - s, s, s, chrome::kFace);
    chrome::Raised(desk, bx, by + bh - s, s, s, false);
    // The down arrow is Triangle turned over, with row widths of 6, 4, 4, 2 and 2 pixels.
    for (int row = 0; row < 5; ++row) chrome::Fill(desk, bx + s / 2 - (4 - row) / 2 - 1, by + bh - s + 5 + row, 2 * ((4 - row) / 2 + 1), 1, chrome::kDark);
    const int track = bh - 2 * s, rows = ListCount(), vis = VisibleRows();
    // The thumb's share of the track is the visible share of the rows, but at least 8 pixels. With
    // a track of 100, 40 rows and 10 visible it is 25 high; top_ = 15 out of maxTop = 30 then puts
    // it 75 * 15 / 30 = 37 pixels down, and top_ = 30 ends it exactly at the end of the track.
    const int thumb = std::max(8, track * vis / std::max(1, rows));
    const int maxTop = std::max(1, rows - vis);
    const int ty = by + s + (track - thumb) * top_ / maxTop;
    chrome::Fill(desk, bx, ty, s, thumb, chrome::kFace);
    chrome::Raised(desk, bx, ty, s, thumb, false);
  }
}

void PictureBox::Draw(Image& desk, int ox, int oy) const { chrome::Blit(desk, ox + left, oy + top, surface.Screen()); }

void ComposeDesktop(Image& desk) { ComposeDesktopPart(desk, 0, 0, kDesktopWidth, kDesktopHeight); }

void ComposeDesktopPart(Image& desk, int x, int y, int w, int h) {
  // A picture of the wrong size is replaced, so nothing in it can be kept and the part grows to
  // the whole desktop. This has to come before SetClip and covers, which use the widened values.
  if (desk.width != kDesktopWidth || desk.height != kDesktopHeight) {
    desk = Image(kDesktopWidth, kDesktopHeight);
    x = 0, y = 0, w = kDesktopWidth, h = kDesktopHeight;
  }
  chrome::SetClip({x, y, w, h});
  // Clears the shared clip on every way out of the function; left set, it would cut off later
  // drawing elsewhere.
  struct Unclip { ~Unclip() { chrome::ClearClip(); } } unclip;
  auto covers = [&](int l, int t, int cw, int ch) { return l <= x && t <= y && l + cw >= x + w && t + ch >= y + h; };
  // The topmost window that covers the whole part hides everything below it.
  const std::vector<Form*>& z = ZOrder();
  size_t first = 0;
  bool covered = false;
  for (size_t i = z.size(); i-- > 0;) {
    if (z[i]->Visible() && covers(z[i]->Left(), z[i]->Top(), z[i]->OuterWidth(), z[i]->OuterHeight())) {
      first = i;
      covered = true;
      break;
    }
  }
  // Without a covering window, drawing starts from the bottom window over the background colour.
  // With one, no background could show through.
  if (!covered) chrome::Fill(desk, 0, 0, desk.width, desk.height, Rgb(0, 128, 128));
  for (size_t i = first; i < z.size(); ++i) {
    Form* f = z[i];
    if (!f->Visible()) continue;
    if (f->Left() >= x + w || f->Top() >= y + h || f->Left() + f->OuterWidth() <= x || f->Top() + f->OuterHeight() <= y)
      continue;  // outside the part being composed
    const int cx = f->ClientLeft(), cy = f->ClientTop();
    // A picture (opaque) that covers the whole part hides the frame and the
    // window's background there.
    bool underPicture = false;
    // The size of the surface counts here, not the control's width and height, because
    // PictureBox::Draw copies the whole surface.
    for (Control* c : f->Controls())
      if (auto* p = dynamic_cast<PictureBox*>(c); p && c->visible)
        underPicture = underPicture || covers(cx + c->left, cy + c->top, p->surface.Screen().width, p->surface.Screen().height);
    if (!underPicture) {
      if (f->Style() != FrameStyle::None)
        chrome::Frame(desk, f->Left(), f->Top(), f->OuterWidth(), f->OuterHeight(), f->Style() == FrameStyle::Sizable,
                      f->Style() == FrameStyle::Sizable, f->Active(), f->Caption());
      chrome::Fill(desk, cx, cy, f->ClientWidth(), f->ClientHeight(), f->backColor);
    }
    // Pictures first, then the controls drawn over them (labels on top). A
    // picture that a later (higher) picture of the window covers within the
    // part is not drawn at all.
    const std::vector<Control*>& controls = f->Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
      Control* c = controls[i];
      if (!c->visible || !dynamic_cast<PictureBox*>(c)) continue;
      const int l = std::max(x, cx + c->left), t = std::max(y, cy + c->top);
      const auto* self = static_cast<PictureBox*>(c);
      const int r = std::min(x + w, cx + c->left + self->surface.Screen().width);
      const int b = std::min(y + h, cy + c->top + self->surface.Screen().height);
      if (r <= l || b <= t) continue;  // outside the part
      bool hidden = false;
      // One higher picture must cover the whole piece by itself. Where two cover it only together,
      // the lower one is still drawn and then painted over.
      for (size_t j = i + 1; j < controls.size() && !hidden; ++j) {
        auto* above = dynamic_cast<PictureBox*>(controls[j]);
        if (!above || !above->visible) continue;
        const int al = cx + above->left, at = cy + above->top;
        hidden = al <= l && at <= t && al + above->surface.Screen().width >= r && at + above->surface.Screen().height >= b;
      }
      if (!hidden) c->Draw(desk, cx, cy);
    }
    // Separate passes keep labels above the other controls whatever their order in the window;
    // within a pass, a later control is drawn over an earlier one.
    for (Control* c : f->Controls())
      if (c->visible && !dynamic_cast<PictureBox*>(c) && !dynamic_cast<Label*>(c)) c->Draw(desk, cx, cy);
    for (Control* c : f->Controls())
      if (c->visible && dynamic_cast<Label*>(c)) c->Draw(desk, cx, cy);
  }
  // Comes last to lie above all windows, and still runs under the clip, which is released only on
  // return.
  DrawMsgBox(desk);
}

// Repaints several parts, with a short cut for a part that shows just one picture: that piece is
// copied straight from its surface, or handed to direct, in which case this function does not
// write it to desk. The other parts go through ComposeDesktopPart.
void ComposeDesktopParts(Image& desk, const std::vector<Rect>& parts, DirectParts* direct) {
  if (parts.empty()) return;
  // The short cut looks at windows only, so an open message box rules it out. With a desk of the
  // wrong size, the first call rebuilds the whole picture and the later ones repaint their parts.
  if (desk.width != kDesktopWidth || desk.height != kDesktopHeight || MsgBoxOpen()) {
    for (const Rect& r : parts) ComposeDesktopPart(desk, r.x, r.y, r.w, r.h);
    return;
  }
  // The visible windows, top first: their outer boxes, and the picture
  // boxes they show (in their order) when nothing else of theirs is visible
  // (other controls draw over the pictures, and a caption may reach past its
  // control's box).
  struct Box {
    int l, t, r, b;
    const Image* pixels;
  };
  struct Shown {
    int l, t, r, b;
    bool onlyPictures;
    std::vector<Box> pictures;
  };
  static std::vector<Shown> shown;  // kept, so its storage is too
  size_t count = 0;
  const std::vector<Form*>& z = ZOrder();
  for (size_t i = z.size(); i-- > 0;) {
    const Form* f = z[i];
    if (!f->Visible()) continue;
    // Entries from count onwards are left over from earlier calls and may hold outdated pixel
    // pointers, so the loops below must stop at count, not at shown.size().
    if (shown.size() <= count) shown.emplace_back();
    Shown& s = shown[count++];
    s.l = f->Left(), s.t = f->Top(), s.r = f->Left() + f->OuterWidth(), s.b = f->Top() + f->OuterHeight();
    s.onlyPictures = true;
    s.pictures.clear();
    const int cx = f->ClientLeft(), cy = f->ClientTop();
    for (const Control* c : f->Controls()) {
      if (!c->visible) continue;
      const auto* p = dynamic_cast<const PictureBox*>(c);
      if (!p) {
        // The picture list may be incomplete after this break; it is read only when onlyPictures
        // is true.
        s.onlyPictures = false;
        break;
      }
      const Image& img = p->surface.Screen();
      s.pictures.push_back({cx + c->left, cy + c->top, cx + c->left + img.width, cy + c->top + img.height, &img});
    }
  }
  for (const Rect& part : parts) {
    const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
    const int x1 = std::min(part.x + part.w, desk.width), y1 = std::min(part.y + part.h, desk.height);
    if (x1 <= x0 || y1 <= y0) continue;
    // The topmost window that reaches into the part, if it covers all of
    // it and shows only pictures, the last of which that reaches into the
    // part covers all of it: that picture is what the part shows.
    const Image* only = nullptr;
    for (size_t i = 0; i < count; ++i) {
      const Shown& s = shown[i];
      if (s.l >= x1 || s.t >= y1 || s.r <= x0 || s.b <= y0) continue;
      if (s.onlyPictures && s.l <= x0 && s.t <= y0 && s.r >= x1 && s.b >= y1) {
        for (size_t k = s.pictures.size(); k-- > 0;) {
          const Box& b = s.pictures[k];
          if (b.l >= x1 || b.t >= y1 || b.r <= x0 || b.b <= y0) continue;
          if (b.l <= x0 && b.t <= y0 && b.r >= x1 && b.b >= y1) {
            only = b.pixels;
            if (direct) {
              direct->Take({x0, y0, x1 - x0, y1 - y0}, *b.pixels, b.l, b.t);
            } else {
              // The clip does the cutting: the picture is blitted at its own place on the desktop
              // and only the pixels inside the part are copied.
              chrome::SetClip({x0, y0, x1 - x0, y1 - y0});
              chrome::Blit(desk, b.l, b.t, *b.pixels);
              chrome::ClearClip();
            }
          }
          // Only the topmost picture reaching into the part is tried. If it covers just some of
          // the part, lower pictures show as well and the full composing is needed.
          break;
        }
      }
      // The same holds for windows: once the topmost one reaching in has been tried, lower ones
      // cannot be the sole content, so the search ends whether or not a picture was found.
      break;
    }
    if (!only) ComposeDesktopPart(desk, part.x, part.y, part.w, part.h);
  }
}

}  // namespace plat
