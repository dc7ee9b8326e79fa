// What the item and spell effects share inside the magic folder.
#pragma once

namespace game {

// The battle is the scene in front: its window shown and neither the world
// map nor a dungeon visible. Floating numbers are added only then.
bool BattleShown();

}  // namespace game
