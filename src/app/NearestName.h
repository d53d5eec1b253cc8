#pragma once
#include <string>
#include <vector>

namespace app {

// The one name of `names` a mistyped `word` most likely meant: within two edits (a letter left
// out, added, changed or two swapped), ignoring case. Empty when none is that close, or two are.
std::string nearestName(const std::string& word, const std::vector<std::string>& names);

}  // namespace app
