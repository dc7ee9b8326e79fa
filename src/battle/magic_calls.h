// The operations of the spells and items that the battle calls. They are
// defined with the spells and items (src/magic/), which are built above the
// battle, so the battle declares them here and never includes the magic
// folder's windows. The item and magic windows themselves open through the
// scene seam: OpenTool(Tool::Items or Tool::Magic, Scene::Battle) fills the
// list for the battle, pauses the battle (BattlePause) and shows the window.
#pragma once

namespace game {

// What the caller of UseItem does next.
enum class ItemUseEnd {
  Done,         // the use has ended (the item window then closes)
  LeftDungeon,  // the magic feather took the hero out to the world map
};

// UseItem — one use of item `id` (0 to 20), the same for the item window's
// double-click and the battle's Q and W keys: the effect (a raised maximum
// first, then the floating number while the battle window is shown, then the
// current value), the two-line message "Fenuは、[name]を使った！！" and its
// result line, one item taken (never below 0; the key items and the blue
// sword outside the water spirit's battle are kept), and then each item stock
// slot whose item is no longer owned is emptied. The experience items write
// their message, pump once and hold the whole game still for 0.5 seconds
// before the experience (and any level-ups) follow. The magic feather leaves
// the dungeon for the world map, writes nothing and keeps the slots.
ItemUseEnd UseItem(int id);

// CastImmediateSpell — the cast of an immediate spell `id` (2, 6, 7, 8, 11,
// 12, 16, 17, 18, 19): the MP taken, the effect, the two-line message
// "Fenuは、[message name]を唱えた！！" and its result line, and for a heal
// its floating number while the battle window is shown (pumping once). The
// caller has compared the cost with Mp. Any other id changes nothing and
// returns false.
bool CastImmediateSpell(int id);

// The magic window's list and its two labels cleared, the window left as it
// is (the battle calls it when a pending spell is cast or given up).
void ClearMagicWindow();
// The magic window shown again with its list as it was (N on a spell aimed
// from the window); the battle stays paused.
void ShowMagicWindowAgain();

// RunSpellAnimation — the animation of the aimed or confirmed spell
// `spellId` with its damage pass (ice 1 and 2 aimed at MagicTargetX,
// MagicTargetY), run by the click on the field; returns when it has ended
// and the battle has resumed. Other ids do nothing.
void RunSpellAnimation(int spellId);

// Item7Anime — the blue sword's finishing animation on the dying water
// spirit (the battle loop runs it once BlueSwordUsed is set).
void Item7Anime();

}  // namespace game
