// The dungeon scripts: numbered pages shown one at a time in the dungeon's
// message window and advanced with Enter; the pages that act (battles,
// items, story flags, map changes, music, the ways out) are carried out by
// the engine of the dungeon window's key-press handler.
#pragma once

#include <span>

namespace game {

// The scripts that have pages of their own (the chest prompt, the quizzes
// and the voice of the well have theirs elsewhere).
enum class DungeonScript { None, Switch, Floor2Tablet, Floor3Tablet, Crysta, Diary,
                           Wisp, WaterSpirit, Guardian, Lizard, Diamond, Voice, Chest, Quiz };

// The script that DgEventId names in the current dungeon (DungeonEventTable).
DungeonScript RunningScript();

// The texts of a script by page (index 0 the opening; nullptr where a page
// shows no text of its own: a battle, a close or a page that acts first).
std::span<const char* const> ScriptPages(DungeonScript s);

// The script that Enter starts on the faced cell, or None. faced: the
// neighbour in the facing (1 down, 2 left, 3 right, 4 up); code its tile.
DungeonScript ScriptForFacedCell(int dungeonNo, int wellFloor, int facing, long faced, int code);

// The lizard's rising: the digits the cell above takes in turn.
inline constexpr char kLizardRising[] = {'4', '5', '6', '7', '8', '9'};

}  // namespace game
