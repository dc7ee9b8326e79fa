// A small runtime of the original language: its run-time error, the fatal
// error and the program end that unwind to main, checked narrowing, the
// rounding rules and the one random generator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// The original run-time error (number and text). Only the few resuming
// regions catch it; everywhere else it ends the program.
struct VbError {
  int number = 0;
  std::string text;
};

// An error that escaped a dispatched handler. Never a VbError, so no resuming
// region below a pump can swallow it. main shows it and exits non-zero.
struct FatalError {
  std::string text;
};

// Thrown by the shutdown after its steps; caught only by main (returns 0) or
// by a test harness. Deliberately not derived from std::exception.
struct ProgramEnd {};

// Thrown by the headless clock when a run goes past its virtual limit.
struct TestTimeout {
  std::string text;
};

inline constexpr int kOverflow = 6;         // "Overflow"
inline constexpr int kSubscript = 9;        // "Subscript out of range"
inline constexpr int kDivisionByZero = 11;  // "Division by zero"
inline constexpr int kIllegalCall = 5;      // "Invalid procedure call or argument"

[[noreturn]] void Raise(int number);
uint8_t CheckedByte(double v);    // rounds half to even, throws VbError 6 outside 0..255
int16_t CheckedInt16(double v);   // rounds half to even, throws VbError 6 outside -32768..32767
double RoundHalfEven(double v);
double Int(double v);             // floor

// The program's one random generator, returning [0,1). Seeded from the clock
// by the game; a test may replace the source.
void Randomize(double seed);
double Rnd();
void SetRandomSource(std::function<double()> source);  // empty: the built-in generator
// The built-in generator back to its state at program start, and no source.
void ResetRandomGenerator();

}  // namespace plat
