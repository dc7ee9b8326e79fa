// The battle's state as one JSON object, for the headless driver's dumps:
// the hero's place, the flags, the enemy and drop slots, the message.
#pragma once

#include <string>

namespace game {

std::string BattleDumpJson();

}  // namespace game
