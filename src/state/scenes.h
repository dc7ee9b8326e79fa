// The one seam through which windows change scenes.
//
// The field scenes (world map, flight, town, dungeon) and the battle register
// their windows here once at start-up; the item and magic windows register how
// they open. A window shows, hides or returns to another scene through these
// calls and never includes another folder's window to do it. Asking for a
// scene or tool that nobody registered is a programming error: it throws
// std::logic_error instead of doing nothing.
#pragma once

#include <functional>

namespace plat {
class Form;
}

namespace game {

// The windows that replace one another.
enum class Scene { WorldMap, Flight, Town, Dungeon, Battle };
// The windows opened over a scene (the scene beneath is disabled, or the
// battle paused, while they are open).
enum class Tool { Items, Magic };

// A readable name ("WorldMap", "Town", ...) for messages and dumps.
const char* SceneName(Scene s);
bool IsFieldScene(Scene s);

// Registers the window of a scene; a second registration replaces the first.
void RegisterScene(Scene s, plat::Form& window);
bool SceneRegistered(Scene s);
// The registered window of a scene; throws std::logic_error when none is.
plat::Form& SceneWindow(Scene s);

// Loads the scene's window without showing it: its own load decides what is
// shown (the world map's first load asks whether to load a save, or starts a
// new game). A window already loaded is left as it is.
void LoadScene(Scene s);
// Shows the scene's window (loading it when needed). Showing a field scene
// also makes it the field scene beneath later battles and tool windows.
void ShowScene(Scene s);
// Hides the scene's window (the object and its state stay).
void HideScene(Scene s);
// Enables or disables the scene's window.
void EnableScene(Scene s, bool on);

// The field scene last shown: the one a battle or a tool window lies over
// (the world map before any field scene was shown).
Scene FieldSceneBeneath();

// Registers how a tool window opens over a scene: `open(opener)` fills the
// window's list for that scene and shows it.
void RegisterTool(Tool t, std::function<void(Scene opener)> open);
bool ToolRegistered(Tool t);
// Opens a tool window over `opener`; throws std::logic_error when the tool
// was never registered.
void OpenTool(Tool t, Scene opener);

// Forgets every registration and the field scene beneath (program state
// reset between runs of the program in one process).
void ResetScenes();

}  // namespace game
