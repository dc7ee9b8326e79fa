// Picture surfaces: CPU pixel buffers with the drawing model of the form
// toolkit (back colour, picture, persistent and screen images, the backing
// flag) and the raster operations of the graphics interface.
//
// Model:
//  - persistent image: the picture on the back colour plus whatever was drawn
//    while backing (AutoRedraw) was on;
//  - screen image: what the surface shows. With backing on it is the
//    persistent image.
//  - Drawing goes into the persistent image when backing is on, else straight
//    into the screen image ("the drawing target").
// Every operation clips silently to the surface; nothing here ever fails.
// Coordinates given as doubles are rounded to the nearest integer, halves to
// even.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/damage.h"
#include "platform/image.h"

namespace plat {

enum class MixMode { Copy, Merge, Mask, MergeNot };   // R2_COPYPEN, R2_MERGEPEN, R2_MASKPEN, R2_MERGENOTPEN
enum class FillStyle { Solid, Transparent, DiagonalCross };
enum class Rop { SrcCopy, SrcPaint, SrcAnd };         // SRCCOPY, SRCPAINT (OR), SRCAND (AND)

struct FontSpec {
  std::string name = "ＭＳ Ｐゴシック";  // the face name as the windows give it
  double points = 9;
  bool bold = false;
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

struct PolyPointXY {
  int32_t x = 0;
  int32_t y = 0;
};

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Color back = Rgb(255, 255, 255));

  int Width() const { return width_; }
  int Height() const { return height_; }
  void Resize(int width, int height);  // keeps what still fits, new area in the back colour

  // --- the drawing model ---
  Color BackColor() const { return back_; }
  void SetBackColor(Color c);             // clears everything to c (the picture stays)
  void SetPicture(const Image& picture);  // persistent := back + picture; screen := persistent
  void ClearPicture();
  // The same picture, shared with whoever else holds it (it is never changed).
  void SetPicture(std::shared_ptr<const Image> picture);
  const Image& Picture() const {
    static const Image kNone;
    return picture_ ? *picture_ : kNone;
  }
  const std::shared_ptr<const Image>& SharedPicture() const { return picture_; }
  void SnapshotToPicture();               // picture := copy of the persistent image
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool on);
  void Cls();                             // target becomes the persistent layer; print position (0,0)
  void Refresh();                         // screen := persistent
  bool Visible() const { return visible_; }
  // Gives back the memory of the images; the surface holds the back colour
  // with the picture again (what Cls leaves with backing on).
  void ReleaseImages();
  void SetVisible(bool v) { visible_ = v; }

  const Image& Target() const;            // the drawing target (persistent if backing, else screen)
  Image& Target();
  const Image& Screen() const;            // what is shown
  Color Pixel(int x, int y) const;        // of the shown image; 0 outside

  // A change counter, so a presenter knows whether anything new is to be
  // shown: each drawing call adds one; a surface made anew starts from a
  // value no other surface had, so it is never taken for the one it replaced.
  uint64_t Generation() const { return generation_; }

  // --- where it changed ---
  // Every drawing call marks the tiles it may have touched in two grids of
  // the drawing target: one its owner reads and clears (Damage), one the
  // presenter reads and clears (ShownDamage), so each sees what changed
  // since it last looked. Code that writes Target()'s pixels itself marks
  // them with MarkDamaged, or InvalidateAll when it cannot say where.
  const DamageGrid& Damage() const { return damage_; }
  void ClearDamage() { damage_.Clear(); }
  const DamageGrid& ShownDamage() const { return shownDamage_; }
  void ClearShownDamage() const { shownDamage_.Clear(); }
  void MarkDamaged(int64_t x0, int64_t y0, int64_t x1, int64_t y1);  // [x0, x1) x [y0, y1)
  void MarkDamaged(const DamageGrid& where);  // its tiles (a grid of another size: everywhere)
  void InvalidateAll();
  // Cls restricted to the given tiles (backing on): the persistent image
  // there becomes back colour + picture again; everywhere else it is left as
  // it is, so this equals Cls when nothing outside them was drawn since the
  // last clean state. The print position goes back to (0,0). With backing
  // off it is Cls.
  // With `clean` (an image of this surface's size: its background with
  // something kept over it) the tiles go back to it instead of the picture;
  // an image of another size counts as none.
  void ClsWhere(const DamageGrid& where, const Image* clean = nullptr);
  // Copies src's drawing target into this one (same size, plain copy) in the
  // given tiles.
  void CopyFromWhere(const Surface& src, const DamageGrid& where);
  // dst.CopyFromWhere(*this, where), then ClsWhere(where), in one pass over
  // the tiles.
  // the tiles (back to `clean` as ClsWhere puts them).
  void HandOverWhere(Surface& dst, const DamageGrid& where, const Image* clean = nullptr);
  // Exchanges the pixels of this surface's drawing target with other's (same
  // size; false and nothing done otherwise). The caller knows that the two
  // were equal outside `where` (a grid of their size), so each changed only
  // there and only there is marked; it costs no copy. (Comparing the tiles
  // to mark fewer costs as much as the presenting it saves.)
  bool ExchangeTargets(Surface& other, const DamageGrid& where);
  // The same, except in the tiles `keep` (not in `where`), where this
  // surface keeps its own pixels and other gets a copy of them: this is
  // marked in `where`, other in `where` and `keep`.
  bool ExchangeTargets(Surface& other, const DamageGrid& where, const DamageGrid& keep);

  // --- a use announced ---
  // f is called once, before the next call that reads or changes this
  // surface's pixels (its drawing target or shown image, a copy from it, a
  // mark of where they changed), its picture, back colour, size or
  // backing, and is then forgotten. An owner that keeps something of its
  // own in the surface between its own uses puts it back there first, so
  // that everyone else finds the surface as they left it. Setting another
  // replaces it; a copy of the surface, or a surface assigned over it,
  // drops it uncalled.
  void CallBeforeNextUse(std::function<void()> f) { beforeUse_.f = std::move(f); }
  void ForgetBeforeNextUse() { beforeUse_.f = nullptr; }

  // --- attributes (they stay until changed) ---
  MixMode drawMode = MixMode::Copy;
  FillStyle fillStyle = FillStyle::Transparent;
  Color fillColor = 0;
  int drawWidth = 1;
  Color foreColor = 0;
  FontSpec font;
  double currentX = 0;
  double currentY = 0;
  // The tiles FilledBox and Print may draw in. Set to a grid of this
  // surface's size, those two change and mark only the pixels inside its
  // tiles, so a picture can be redrawn in parts, each part by the same
  // calls as the whole. Every other call, and a grid of another size,
  // ignores it. The grid must outlive the calls made while it is set.
  const DamageGrid* clip = nullptr;

  // --- raster operations ---
  // Block transfer from src's drawing target into this surface's drawing
  // target. Source pixels outside src leave the destination unchanged.
  void BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, Rop rop);
  void BitBlt(int x, int y, int w, int h, const Image& src, int sx, int sy, Rop rop);
  // A sprite through its mask: the mask rectangle with SrcPaint, then the
  // picture rectangle with SrcAnd, both at (x, y), as one call (the same
  // pixels as the two BitBlts, in one pass where it can).
  void BitBltMasked(int x, int y, int w, int h, const Surface& mask, int mx, int my, const Surface& pic, int px, int py);
  void BitBltMasked(int x, int y, int w, int h, const Image& mask, int mx, int my, const Image& pic, int px, int py);
  // Nearest-neighbour stretch of the source rectangle onto the destination one.
  void StretchBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh, Rop rop);

  // --- shapes (in drawMode; widths from drawWidth) ---
  void Line(double x1, double y1, double x2, double y2, Color c);  // wide lines: round caps
  void Box(double x1, double y1, double x2, double y2, Color c);   // outline; inside by fillStyle
  void FilledBox(double x1, double y1, double x2, double y2, Color c);  // both corners included
  // Circle outline in c at drawWidth; inside filled with fillColor when
  // fillStyle is Solid. aspect: vertical semi-axis = r * aspect. r < 0 draws nothing.
  void Circle(double cx, double cy, double r, Color c, double aspect = 1.0);
  // Even-odd fill with fillColor when Solid, outline 1 px in foreColor.
  void Polygon(const PolyPointXY* points, int count);

  // --- text (never affected by drawMode; background transparent) ---
  // Draws at (currentX, currentY) in foreColor; a line feed starts a new line
  // at x = 0. Afterwards currentX = 0 and currentY += TextHeight(text).
  void Print(const std::string& utf8);
  void PrintColored(const std::string& utf8, Color c) { foreColor = c; Print(utf8); }
  int TextWidth(const std::string& utf8) const;   // widest line
  int TextHeight(const std::string& utf8) const;  // line height times lines

 private:
  int width_ = 0, height_ = 0;
  Color back_ = Rgb(255, 255, 255);
  std::shared_ptr<const Image> picture_;
  mutable Image persistent_;
  mutable Image screen_;
  mutable bool hasImages_ = false;  // persistent_ (and screen_, backing off) are made
  bool autoRedraw_ = false;
  bool visible_ = true;
  uint64_t generation_ = 0;
  DamageGrid damage_;
  mutable DamageGrid shownDamage_;
  // The call before the next use; a copy starts without one.
  struct UseHook {
    std::function<void()> f;
    UseHook() = default;
    UseHook(const UseHook&) {}
    UseHook& operator=(const UseHook&) {
      f = nullptr;
      return *this;
    }
  };
  mutable UseHook beforeUse_;
  void Use() const {
    if (beforeUse_.f) RunBeforeUse();
  }
  void RunBeforeUse() const;
  void MakeImages() const;
  void Touch();                                                  // everywhere
  void Touch(int64_t x0, int64_t y0, int64_t x1, int64_t y1);    // [x0, x1) x [y0, y1)
  void Touch(const DamageGrid& where);                            // its tiles
  // The clip grid when it applies (set and of this size), else nullptr.
  const DamageGrid* ActiveClip() const {
    return clip != nullptr && clip->Width() == width_ && clip->Height() == height_ ? clip : nullptr;
  }
  // Touch of [x0, x1) x [y0, y1) inside the given tiles only.
  void TouchWithin(const DamageGrid& tiles, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  friend class SurfaceAccess;
};

}  // namespace plat
