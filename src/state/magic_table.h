// MagicTable — the 21 spells of the game by id (the index into MagicLearned,
// the item data of a magic list entry, the tag of a magic stock slot and the
// value of PendingMagicId while a spell waits for its target).
//
// A pure data table: the battle reads it for the E and R keys, the level-up
// messages and the status panel; the magic window for its list.
#pragma once

#include "state/ids.h"
#include "state/scenes.h"

namespace game {

// The seven schools; each has the line that opens a spell's description.
enum class MagicSchool { Fire, Ice, Healing, Thunder, Wind, Support, None };

// Immediate spells act inside the cast; aimed ones wait for a point chosen
// with the mouse; confirmed ones wait for a click on the field.
enum class MagicKind { Immediate, Aimed, Confirmed };

struct MagicRow {
  const char* name;         // katakana name, e.g. "ファイア"
  int level;                // 1 to 3
  const char* listText;     // "ファイア LV-1": list entry and stock caption
  const char* messageName;  // "ファイア レベル1": cast and learning messages
  int mp;                   // MP cost; castable while it does not exceed Mp
  MagicSchool school;
  MagicKind kind;
  const char* description;  // shown under the school line
};

extern const MagicRow MagicTable[Spell::Count];

// The row of spell `id`, or nullptr for an id outside 0 to 20.
const MagicRow* MagicRowOf(int id);

// "炎の系統の魔法。" and the like.
const char* SchoolLine(MagicSchool school);

// The school line, a line feed and the description: the magic window's
// information label for spell `id` ("" for an unknown id).
const char* MagicInfoText(int id);

// Whether the magic window opened over `opener` lists spell `id` once it is
// learned: the battle lists every spell, the world map and the dungeons only
// the three heals.
bool SpellListedIn(int id, Scene opener);

}  // namespace game
