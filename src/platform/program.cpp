/*
 * Runs the registered entry and then the event loop, turns the exceptions that end them into an
 * exit code, and puts the platform's shared state back for a fresh start.
 */
#include "platform/program.h"

#include <cstdio>
#include <exception>

#include "platform/demo.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/vb.h"

namespace plat {

namespace {
std::function<void()> g_entry;
}

void SetProgramEntry(std::function<void()> entry) { g_entry = std::move(entry); }
// An empty function counts as none, so SetProgramEntry(nullptr) brings StartDemo back.
std::function<void()> ProgramEntry() { return g_entry ? g_entry : std::function<void()>(StartDemo); }

int RunProgram() {
  try {
    // A handler's throw skips its sibling handlers, so the FatalError built from either error
    // leaves this inner try and meets the outer one, which reports it.
    try {
      ProgramEntry()();
      RunLoop();
    } catch (const VbError& e) {
      throw FatalError{"実行時エラー '" + std::to_string(e.number) + "':\n" + e.text};
    } catch (const std::exception& e) {  // outside any pump, e.g. in the start-up
      throw FatalError{e.what()};
    }
  } catch (const ProgramEnd&) {
    return 0;
  } catch (const FatalError& e) {
    std::fprintf(stderr, "parvelin: %s\n", e.text.c_str());
    try {
      MsgBox(e.text, MsgButtons::Ok, MsgIcon::Stop);
    } catch (...) {  // the box itself may fail on a broken desktop; the error is printed already
    }
    return 1;
  }
}

void ResetPlatformState() {
  ResetDesktop();
  ResetEvents();
  ClearMsgLog();
  SetMsgResponder(nullptr);
  SetStepHook(nullptr);
  SetHelpHook(nullptr);
  SetCloseHook(nullptr);
  SetProgramEntry(nullptr);
  ResetRandomGenerator();
}

}  // namespace plat
