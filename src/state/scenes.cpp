/*
 * Keeps one registry of scene windows and tool openers and passes each request on to the
 * registered entry. Registration must come before use: SceneWindow and OpenTool throw when the
 * entry is empty. The registry also remembers the last field scene shown, which a battle leaves
 * unchanged.
 */
#include "state/scenes.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/forms.h"

namespace game {
namespace {

// Must match the number of Scene enumerators, as their values index the array; `at` throws for an
// index beyond it.
constexpr int kScenes = 5;
constexpr int kTools = 2;

struct Registry {
  std::array<plat::Form*, kScenes> windows{};
  std::array<std::function<void(Scene)>, kTools> tools{};
  Scene beneath = Scene::WorldMap;
};

// Created on first use, so a registration made during static initialisation already finds it.
Registry& Reg() {
  static Registry r;
  return r;
}

int Index(Scene s) { return static_cast<int>(s); }
int Index(Tool t) { return static_cast<int>(t); }

}  // namespace

const char* SceneName(Scene s) {
  switch (s) {
    case Scene::WorldMap: return "WorldMap";
    case Scene::Flight: return "Flight";
    case Scene::Town: return "Town";
    case Scene::Dungeon: return "Dungeon";
    case Scene::Battle: return "Battle";
  }
  return "?";
}

bool IsFieldScene(Scene s) { return s != Scene::Battle; }

// Only the address is kept, so the window must outlive its registration.
void RegisterScene(Scene s, plat::Form& window) { Reg().windows.at(Index(s)) = &window; }

bool SceneRegistered(Scene s) { return Reg().windows.at(Index(s)) != nullptr; }

plat::Form& SceneWindow(Scene s) {
  plat::Form* f = Reg().windows.at(Index(s));
  if (!f) throw std::logic_error(std::string("no window registered for scene ") + SceneName(s));
  return *f;
}

void LoadScene(Scene s) { SceneWindow(s).Load(); }

void ShowScene(Scene s) {
  // Looked up first, so an unregistered scene throws before `beneath` changes. That is set before
  // Show, so code run by Show already sees the new scene. Town followed by Battle leaves Town
  // beneath.
  plat::Form& f = SceneWindow(s);
  if (IsFieldScene(s)) Reg().beneath = s;
  f.Show();
}

void HideScene(Scene s) { SceneWindow(s).Hide(); }

void EnableScene(Scene s, bool on) { SceneWindow(s).SetEnabled(on); }

Scene FieldSceneBeneath() { return Reg().beneath; }

void RegisterTool(Tool t, std::function<void(Scene)> open) {
  Reg().tools.at(Index(t)) = std::move(open);
}

bool ToolRegistered(Tool t) { return static_cast<bool>(Reg().tools.at(Index(t))); }

void OpenTool(Tool t, Scene opener) {
  auto& open = Reg().tools.at(Index(t));
  if (!open)
    throw std::logic_error(std::string("no window registered for tool ") +
                           (t == Tool::Items ? "Items" : "Magic"));
  open(opener);
}

void ResetScenes() { Reg() = Registry{}; }

}  // namespace game
