// The field's part of the start-up registration: its scene windows (the
// world map; the flight, town and dungeon windows as they join) and the
// start-up hooks the field provides to the folders below it.
#pragma once

namespace game {

void RegisterFieldScenes();

}  // namespace game
