// Map files (`MapFile`): one tagged string of W times H tile digits, read
// whole by the procedure that enters a scene.
#pragma once

#include <string>

namespace game {

// The map text of a file of the program folder. A missing file is created
// empty and reads as an empty map; a damaged one as the text it holds.
std::string ReadMapFile(const std::string& fileName);

}  // namespace game
