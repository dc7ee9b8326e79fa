// The hero's statistics and the battle's state as one JSON object, for the
// headless driver's dumps.
#pragma once

#include <string>

namespace game {

std::string BattleDumpJson();

}  // namespace game
