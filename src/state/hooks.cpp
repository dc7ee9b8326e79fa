/*
 * Keeps one callable per hook in a shared map, filled by SetHook and run by RunHook, which throws
 * if the entry is absent or empty.
 */
#include "state/hooks.h"

#include <map>
#include <stdexcept>
#include <string>

namespace game {
namespace {

std::map<Hook, std::function<void()>>& Hooks() {
  static std::map<Hook, std::function<void()>> hooks;
  return hooks;
}

}  // namespace

const char* HookName(Hook h) {
  switch (h) {
    case Hook::StartNewGame: return "StartNewGame";
    case Hook::ResumeAfterLoad: return "ResumeAfterLoad";
  }
  return "?";
}

void SetHook(Hook h, std::function<void()> run) { Hooks()[h] = std::move(run); }

bool HookSet(Hook h) {
  const auto it = Hooks().find(h);
  // Uses find because indexing would insert an entry; a registered but empty function also counts
  // as not set.
  return it != Hooks().end() && it->second;
}

void RunHook(Hook h) {
  // A copy: the hook may replace itself while it runs.
  if (!HookSet(h)) throw std::logic_error(std::string("no start-up hook set for ") + HookName(h));
  const std::function<void()> run = Hooks()[h];
  run();
}

void ResetHooks() { Hooks().clear(); }

}  // namespace game
