// What a run of drawing calls does to whatever picture lies below it, kept
// as two images, so that it can be put over another picture without
// drawing again.
//
// It holds for drawings whose every call sets each pixel to a bitwise
// function of that pixel of the form (d | A) & B: a masked box (d & c), a
// merged box (d | c), an opaque box (c) and text (the colour where a glyph
// is, else d). That form is closed under composition, so the whole run is
// one (d | A) & B; drawing it once onto black gives A & B (which serves as
// A), once onto white gives B.
#pragma once

#include <functional>

#include "platform/damage.h"
#include "platform/surface.h"

namespace plat {

class Overlay {
 public:
  // Draws the run twice, onto black and onto white pictures of the given
  // size (each starts with the surface's default pen: the run sets what it
  // uses), and keeps the tiles where it changes anything.
  void Build(int width, int height, const std::function<void(Surface&)>& draw);
  bool Built() const { return built_; }
  void Forget() { built_ = false; }
  int Width() const { return low_.Width(); }
  int Height() const { return high_.Height(); }
  // The tiles where the overlay changes some pixel (elsewhere it is the
  // picture below as it is).
  const DamageGrid& Tiles() const { return tiles_; }
  // dst := src with the overlay put over it, in the given tiles (src may be
  // dst; all of one size with the overlay, else nothing is done and false
  // is returned). Marks nothing: the caller knows which of them changed.
  bool PutOverWhere(Surface& dst, const Surface& src, const DamageGrid& where) const;
  // The same for pictures of the overlay's size.
  bool PutOverWhere(Image& dst, const Image& src, const DamageGrid& where) const;

 private:
  Surface low_, high_;
  DamageGrid tiles_;
  bool built_ = false;
};

}  // namespace plat
