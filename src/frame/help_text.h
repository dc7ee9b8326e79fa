// The help text as the help window holds it: the lines of the help file,
// within the caps below.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace game {

// What the help window takes of its file: the first 1 MiB, at most 10,000
// lines, and of each line its first 1,000 bytes (cut between characters);
// the rest is left out.
inline constexpr size_t kMaxHelpBytes = size_t{1} << 20;
inline constexpr size_t kMaxHelpLines = 10000;
inline constexpr size_t kMaxHelpLineBytes = 1000;

// One entry a line: a carriage return before a line feed dropped, trailing
// empty lines dropped, within the caps.
std::vector<std::string> HelpLines(const std::string& text);

}  // namespace game
