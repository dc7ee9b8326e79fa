// The names of the 21 kinds of items, as the pick-up and use messages and
// the item list show them.
#pragma once

namespace game {

inline constexpr int kItemKinds = 21;

// The name of item `id` (0 to 20); "" for any other id.
const char* ItemName(int id);

}  // namespace game
