// The headless driver: runs the program on the headless backend from a
// line-based script of timed input, conditions, state dumps and screenshots.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/msgbox.h"

namespace plat {

class Driver {
 public:
  // Reads the script; false with a message naming the line on a bad line.
  bool Parse(std::istream& in, std::string& error);
  // Runs entry, then the top-level loop, with the script feeding input.
  // Returns 0 when the script or the program ends normally, 1 for a fatal
  // error of the program, 2 for a failed condition or a timeout.
  int Run(const std::function<void()>& entry);
  // The game can add its own state to every dump (a JSON value).
  std::function<std::string()> dumpHook;
  // The "set NAME VALUE" line: the game sets one field of its state by name
  // and returns false with a reason when it cannot.
  using SetHook = std::function<bool(const std::string& name, const std::string& value, std::string& error)>;
  SetHook setHook;
  std::string message;   // why the run ended
  HeadlessBackend::Options options;  // set by "time" and "ticks" lines too
  // A second source of input beside the script (a test's autopilot): asked
  // whenever the script is and at the time it last asked for; it may inject
  // input into the backend and returns when it next wants to run.
  std::function<double(HeadlessBackend& backend, double nowMs)> pilot;
  // Writes a dump as the script's "dump" line does (also for the pilot).
  void Dump(const std::string& path);

  struct Line {
    int number = 0;
    std::vector<std::string> words;
    std::vector<std::string> lower;  // the words in lower case (a condition is looked at every ms)
  };

 private:
  double Step(double now);
  bool Execute(const Line& l, double now);  // false: the line is not done yet
  bool Condition(const Line& l);
  void Screenshot(const std::string& path);
  bool Position(const Line& l, size_t from, int& x, int& y);
  void KeyLine(const Line& l, bool down, bool up);

  std::vector<Line> lines_;
  size_t next_ = 0;
  double scriptTime_ = 0;
  double untilStart_ = -1;
  double pilotNext_ = 0;
  std::vector<MsgAnswer> answers_;
  HeadlessBackend* backend_ = nullptr;
};

// The game's part of every dump when a driver has no dumpHook of its own
// (set by the game's registration).
void SetDumpHook(std::function<std::string()> hook);
// The same for the "set" line when a driver has no setHook of its own.
void SetSetHook(Driver::SetHook hook);

// JSON of the windows and the message boxes (used by the dumps).
std::string DesktopStateJson();

}  // namespace plat
