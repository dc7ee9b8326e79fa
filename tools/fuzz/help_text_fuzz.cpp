// Fuzz target for the help text: whatever the file holds, the window keeps
// at most its line cap, no line longer than the line cap, no line feed in a
// line and no empty last line, and a text of well-formed UTF-8 gives lines of
// well-formed UTF-8 (a long line is cut between characters).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/help_text.h"
#include "utf8_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto lines = game::HelpLines(text);
  const bool wellFormed = WellFormedUtf8(text);
  if (lines.size() > game::kMaxHelpLines) std::abort();
  for (const std::string& line : lines) {
    if (line.size() > game::kMaxHelpLineBytes || line.find('\n') != std::string::npos) std::abort();
    if (wellFormed && !WellFormedUtf8(line)) std::abort();
  }
  if (!lines.empty() && lines.back().empty()) std::abort();
  return 0;
}
