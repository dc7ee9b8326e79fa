/*
 * Reads a map file through the platform's tagged-string reader, adding no checks.
 */
#include "field/map_file.h"

#include "platform/files.h"

namespace game {

std::string ReadMapFile(const std::string& fileName) { return plat::files::ReadTaggedString(fileName); }

}  // namespace game
