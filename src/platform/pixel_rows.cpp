/*
 * Runs bulk pixel operations over blocks of rows through a table of function pointers, one table
 * entry per instruction set. The OR/AND and hand-over loops are written once as inlined bodies,
 * which thin wrappers compile for each set; the masked fill has a separate vector version. The
 * public functions go through Chosen(), which asks the processor on first use and keeps the
 * answer, so callers need no set-up call.
 */
#include "platform/pixel_rows.h"

#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace plat {
namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define PARVELIN_AVX2_LOOPS 1
// Inlining must be forced: a body takes on the instruction set of the function it is inlined into,
// and a shared out-of-line copy would be baseline code even when called from an AVX2 wrapper.
#define PARVELIN_INLINE inline __attribute__((always_inline))
#else
#define PARVELIN_AVX2_LOOPS 0
#define PARVELIN_INLINE inline
#endif

// The bodies, compiled once into each instruction set's functions below.
PARVELIN_INLINE void OrAndInPlaceBody(Color* d, int dPitch, const Color* lo, int loPitch, const Color* hi,
                                      int hiPitch, int n, int rows) {
  for (int r = 0; r < rows; ++r) {
    // The row offset is widened before multiplying, so a large image cannot overflow int.
    // __restrict promises that the rows do not overlap, which lets the compiler vectorise without
    // checking.
    Color* __restrict dr = d + static_cast<ptrdiff_t>(r) * dPitch;
    const Color* __restrict l = lo + static_cast<ptrdiff_t>(r) * loPitch;
    const Color* __restrict h = hi + static_cast<ptrdiff_t>(r) * hiPitch;
    // lo forces bits on, then hi forces bits off. With lo 0 and hi all ones the pixel stays as it
    // is; with lo and hi both c it becomes c, whatever it was.
    for (int i = 0; i < n; ++i) dr[i] = (dr[i] | l[i]) & h[i];
  }
}

PARVELIN_INLINE void OrAndBody(Color* d, int dPitch, const Color* s, int sPitch, const Color* lo, int loPitch,
                               const Color* hi, int hiPitch, int n, int rows) {
  // With source and destination the same, the __restrict promises below would be broken, so this
  // case takes the body that has a single pointer for both.
  if (s == d && sPitch == dPitch) return OrAndInPlaceBody(d, dPitch, lo, loPitch, hi, hiPitch, n, rows);
  for (int r = 0; r < rows; ++r) {
    Color* __restrict dr = d + static_cast<ptrdiff_t>(r) * dPitch;
    const Color* __restrict sr = s + static_cast<ptrdiff_t>(r) * sPitch;
    const Color* __restrict l = lo + static_cast<ptrdiff_t>(r) * loPitch;
    const Color* __restrict h = hi + static_cast<ptrdiff_t>(r) * hiPitch;
    for (int i = 0; i < n; ++i) dr[i] = (sr[i] | l[i]) & h[i];
  }
}

PARVELIN_INLINE void HandOverBody(Color* to, Color* from, const Color* back, int pitch, int n, int rows) {
  for (int r = 0; r < rows; ++r) {
    const ptrdiff_t at = static_cast<ptrdiff_t>(r) * pitch;
    Color* __restrict t = to + at;
    Color* __restrict f = from + at;
    const Color* __restrict b = back + at;
    for (int i = 0; i < n; ++i) {
      // The drawing must be copied out before the background overwrites it: with f 5 and b 9, t
      // ends as 5 and f as 9. In the other order both would be 9.
      t[i] = f[i];
      f[i] = b[i];
    }
  }
}

void MaskedFillPlain(Color* d, int dPitch, const uint8_t* m, int mPitch, Color c, int n, int rows) {
  for (int r = 0; r < rows; ++r) {
    Color* dr = d + static_cast<ptrdiff_t>(r) * dPitch;
    const uint8_t* mr = m + static_cast<ptrdiff_t>(r) * mPitch;
    for (int i = 0; i < n; ++i) {
      if (mr[i] != 0) dr[i] = c;
    }
  }
}

void OrAndInPlacePlain(Color* d, int dPitch, const Color* lo, int loPitch, const Color* hi, int hiPitch, int n,
                       int rows) {
  OrAndInPlaceBody(d, dPitch, lo, loPitch, hi, hiPitch, n, rows);
}
void OrAndPlain(Color* d, int dPitch, const Color* s, int sPitch, const Color* lo, int loPitch, const Color* hi,
                int hiPitch, int n, int rows) {
  OrAndBody(d, dPitch, s, sPitch, lo, loPitch, hi, hiPitch, n, rows);
}
void HandOverPlain(Color* to, Color* from, const Color* back, int pitch, int n, int rows) {
  HandOverBody(to, from, back, pitch, n, rows);
}

#if PARVELIN_AVX2_LOOPS
// The AVX2 wrappers may be called only once the processor is known to support AVX2; elsewhere
// their instructions fault.
__attribute__((target("avx2"))) void OrAndInPlaceAvx2(Color* d, int dPitch, const Color* lo, int loPitch,
                                                      const Color* hi, int hiPitch, int n, int rows) {
  OrAndInPlaceBody(d, dPitch, lo, loPitch, hi, hiPitch, n, rows);
}
__attribute__((target("avx2"))) void OrAndAvx2(Color* d, int dPitch, const Color* s, int sPitch, const Color* lo,
                                               int loPitch, const Color* hi, int hiPitch, int n, int rows) {
  OrAndBody(d, dPitch, s, sPitch, lo, loPitch, hi, hiPitch, n, rows);
}
__attribute__((target("avx2"))) void HandOverAvx2(Color* to, Color* from, const Color* back, int pitch, int n,
                                                  int rows) {
  HandOverBody(to, from, back, pitch, n, rows);
}
// Eight pixels at a time, stored where the mask is set (the compiler does
// not make masked stores of the plain loop).
__attribute__((target("avx2"))) void MaskedFillAvx2(Color* d, int dPitch, const uint8_t* m, int mPitch, Color c,
                                                    int n, int rows) {
  const __m256i colour = _mm256_set1_epi32(static_cast<int>(c));
  for (int r = 0; r < rows; ++r) {
    Color* dr = d + static_cast<ptrdiff_t>(r) * dPitch;
    const uint8_t* mr = m + static_cast<ptrdiff_t>(r) * mPitch;
    int i = 0;
    // Only full groups of eight go through here. With n = 19 the groups start at 0 and 8, and
    // pixels 16 to 18 are left to the loop below.
    for (; i + 8 <= n; i += 8) {
      // Loads exactly eight mask bytes and zero-extends each to a 32-bit lane, one per pixel. A
      // byte of 255 stays 255 rather than turning into -1, so the signed comparison with zero
      // finds every non-zero byte.
      const __m256i bytes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mr + i)));
      const __m256i set = _mm256_cmpgt_epi32(bytes, _mm256_setzero_si256());
      // The store looks at the top bit of each lane, which the comparison has set or cleared;
      // pixels with a clear lane are not written.
      _mm256_maskstore_epi32(reinterpret_cast<int*>(dr + i), set, colour);
    }
    for (; i < n; ++i) {
      if (mr[i] != 0) dr[i] = c;
    }
  }
}
#endif

// Order matters: AvailableSets() returns how many entries from the front can run, and Chosen()
// takes the last of those. The initialisers follow the field order of PixelRowLoops.
constexpr PixelRowLoops kSets[] = {
    {"plain", OrAndInPlacePlain, OrAndPlain, HandOverPlain, MaskedFillPlain},
#if PARVELIN_AVX2_LOOPS
    {"avx2", OrAndInPlaceAvx2, OrAndAvx2, HandOverAvx2, MaskedFillAvx2},
#endif
};

int AvailableSets() {
#if PARVELIN_AVX2_LOOPS
  // Makes the processor query valid even if this is reached from a static constructor.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? 2 : 1;
#else
  return 1;
#endif
}

// The last set the processor runs.
const PixelRowLoops& Chosen() {
  // Initialised once, on the first call, even when several threads arrive together.
  static const PixelRowLoops& chosen = kSets[AvailableSets() - 1];
  return chosen;
}

}  // namespace

int PixelRowLoopSets(const PixelRowLoops** sets) {
  *sets = kSets;
  // The table may be longer than this count, so a caller must not run entries beyond it.
  return AvailableSets();
}

void OrAndRowsInPlace(Color* d, int dPitch, const Color* lo, int loPitch, const Color* hi, int hiPitch, int n,
                      int rows) {
  Chosen().orAndInPlace(d, dPitch, lo, loPitch, hi, hiPitch, n, rows);
}

void OrAndRows(Color* d, int dPitch, const Color* s, int sPitch, const Color* lo, int loPitch, const Color* hi,
               int hiPitch, int n, int rows) {
  Chosen().orAnd(d, dPitch, s, sPitch, lo, loPitch, hi, hiPitch, n, rows);
}

void HandOverRows(Color* to, Color* from, const Color* back, int pitch, int n, int rows) {
  Chosen().handOver(to, from, back, pitch, n, rows);
}

void MaskedFillRows(Color* d, int dPitch, const uint8_t* m, int mPitch, Color c, int n, int rows) {
  Chosen().maskedFill(d, dPitch, m, mPitch, c, n, rows);
}

}  // namespace plat
