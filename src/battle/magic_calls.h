// The operations of the spells and items that the battle calls. They are
// defined with the spells and items (src/magic/), which are built above the
// battle, so the battle declares them here and never includes the magic
// folder's windows.
#pragma once

namespace game {

// Runs the animation of the aimed or confirmed spell `spellId` with its
// damage pass (ice 1 and 2 aimed at MagicTargetX, MagicTargetY) and returns
// when it has ended and the battle has resumed. Other ids do nothing.
void RunSpellAnimation(int spellId);

// --- until the item and magic windows are merged ---
void UseStockedItem(int itemId);
void CastImmediateFromStock(int spellId);
void ClearMagicWindow();
void ReshowMagicWindow();

}  // namespace game
