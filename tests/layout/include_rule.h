// The include rule between the game's folders under src/: each folder may
// include platform/, state/, itself and the folders to its left in
//   platform < state < frame < battle < magic < field
// src/app/ (and tools/) may include everything, and no game folder includes
// them; there is no exception. Generated folders (assets/) and system
// headers are outside the rule; relative paths that climb out of a folder
// ("../") are refused.
#pragma once

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace layout {

inline constexpr std::array<const char*, 6> kFolderOrder = {"platform", "state", "frame", "battle", "magic", "field"};

// The rank of a game folder in the order; -1 for any other name.
inline int FolderRank(const std::string& folder) {
  for (size_t i = 0; i < kFolderOrder.size(); ++i)
    if (folder == kFolderOrder[i]) return static_cast<int>(i);
  return -1;
}

// Whether a file of `folder` may include `target` (as written between the
// quotes). Folders outside the game folders and app/ are not ruled.
inline bool IncludeAllowed(const std::string& folder, const std::string& target) {
  if (target.find("..") != std::string::npos) return false;
  const size_t slash = target.find('/');
  if (slash == std::string::npos) return true;  // beside the including file
  const std::string top = target.substr(0, slash);
  const int own = FolderRank(folder);
  if (own < 0) return true;  // app/ and the files directly in src/ include anything
  if (top == "app" || top == "tools") return false;
  const int rank = FolderRank(top);
  if (rank < 0) return true;  // generated headers (assets/)
  return rank <= own;
}

// The quoted target of an #include line ("" for any other line).
inline std::string QuotedInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return "";
  const size_t end = line.find('"', i + 1);
  return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// Every include under root (a src/ tree) that breaks the rule, as
// "FILE: TARGET" with FILE relative to root.
inline std::vector<std::string> IncludeRuleViolations(const std::filesystem::path& root) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inc") continue;
    const std::string rel = std::filesystem::relative(e.path(), root).generic_string();
    const size_t slash = rel.find('/');
    const std::string folder = slash == std::string::npos ? "" : rel.substr(0, slash);
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string target = QuotedInclude(line);
      if (!target.empty() && !IncludeAllowed(folder, target)) out.push_back(rel + ": " + target);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace layout
