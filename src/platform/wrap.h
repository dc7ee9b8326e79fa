// Line breaking of captions: at blanks (the blanks at a break are dropped)
// and between Japanese characters; a line feed always breaks.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat {

std::vector<std::string> WrapText(const std::string& utf8, int width,
                                  const std::function<int(const std::string&)>& measure);

}  // namespace plat
