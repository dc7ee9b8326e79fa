// The pixel loops under the masked transfers, the overlay, the hand-over of
// a drawing and the text's glyph pixels: built for the plain x86-64
// instruction set and for AVX2, and the one the processor has is chosen
// once. The pixels are the same either way.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace plat {

// d := (d | lo) & hi over n pixels in each of `rows` rows; each pointer
// steps by its own pitch (in pixels) from row to row. lo and hi never
// overlap d.
void OrAndRowsInPlace(Color* d, int dPitch, const Color* lo, int loPitch, const Color* hi, int hiPitch, int n,
                      int rows);
// d := (s | lo) & hi, the same way, from a source that is d itself (with
// d's pitch) or does not overlap it.
void OrAndRows(Color* d, int dPitch, const Color* s, int sPitch, const Color* lo, int loPitch, const Color* hi,
               int hiPitch, int n, int rows);
// to := from, then from := back, over n pixels in each of `rows` rows of
// three images `pitch` pixels wide that do not overlap: one pass that hands
// a drawing over and puts the background back under it.
void HandOverRows(Color* to, Color* from, const Color* back, int pitch, int n, int rows);
// d := c where the mask byte is not 0, over n pixels in each of `rows` rows;
// d and m each step by their own pitch (pixels, bytes).
void MaskedFillRows(Color* d, int dPitch, const uint8_t* m, int mPitch, Color c, int n, int rows);

// The loops of one instruction set, for the tests to hold each to the same
// pixels.
struct PixelRowLoops {
  const char* name;
  void (*orAndInPlace)(Color*, int, const Color*, int, const Color*, int, int, int);
  void (*orAnd)(Color*, int, const Color*, int, const Color*, int, const Color*, int, int, int);
  void (*handOver)(Color*, Color*, const Color*, int, int, int);
  void (*maskedFill)(Color*, int, const uint8_t*, int, Color, int, int);
};
// Every set this build has that the processor can run (the plain one first).
int PixelRowLoopSets(const PixelRowLoops** sets);

}  // namespace plat
