/*
 * Raises numbered run-time errors with Japanese texts, narrows doubles under a range check and
 * draws random numbers from one shared state. Rnd asks an installed source first; otherwise it
 * advances g_state, which Randomize overwrites and ResetRandomGenerator restores.
 */
#include "platform/vb.h"

#include <cmath>

namespace plat {

namespace {
std::string ErrorText(int number) {
  switch (number) {
    case kOverflow: return "オーバーフローしました。";
    case kSubscript: return "インデックスが有効範囲にありません。";
    case kDivisionByZero: return "0 で除算しました。";
    case kIllegalCall: return "プロシージャの呼び出し、または引数が不正です。";
    default: return "アプリケーション定義またはオブジェクト定義のエラーです。";
  }
}

constexpr uint32_t kStartState = 0x50000u;
uint32_t g_state = kStartState;
std::function<double()> g_source;
}  // namespace

void Raise(int number) { throw VbError{number, ErrorText(number)}; }

double RoundHalfEven(double v) { return std::nearbyint(v); }  // default rounding mode is to even
double Int(double v) { return std::floor(v); }

uint8_t CheckedByte(double v) {
  const double r = RoundHalfEven(v);
  // Tested after rounding: 255.4 becomes 255 and passes, 255.5 becomes 256 and raises. The negated
  // form also catches NaN, which fails both comparisons.
  if (!(r >= 0 && r <= 255)) Raise(kOverflow);
  return static_cast<uint8_t>(r);
}

int16_t CheckedInt16(double v) {
  const double r = RoundHalfEven(v);
  if (!(r >= -32768 && r <= 32767)) Raise(kOverflow);
  return static_cast<int16_t>(r);
}

void Randomize(double seed) {
  // Mix the bits of the seed into the 24-bit state of the linear generator.
  float f = static_cast<float>(seed);
  uint32_t bits = 0;
  static_assert(sizeof bits == sizeof f);
  __builtin_memcpy(&bits, &f, sizeof bits);
  uint32_t h = bits * 0x9E3779B1u;
  h ^= h >> 15;
  g_state = h & 0xFFFFFFu;
}

double Rnd() {
  if (g_source) return g_source();
  // Unsigned wrap-around loses nothing, because only the low 24 bits are kept; the largest state,
  // 16777215, still gives a result below 1.
  g_state = (g_state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<double>(g_state) / 16777216.0;
}

void SetRandomSource(std::function<double()> source) { g_source = std::move(source); }

void ResetRandomGenerator() {
  g_state = kStartState;
  g_source = nullptr;
}

}  // namespace plat
