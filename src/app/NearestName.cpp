/*
 * Finds the intended name for a mistyped word by comparing lower-cased spellings and keeping the
 * closest, provided no other name is equally close.
 */
#include "app/NearestName.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

// Edits between the two, counting a swap of neighbours as one (optimal string alignment).
std::size_t editDistance(const std::string& a, const std::string& b) {
  // d[i][j] holds the edits between the first i letters of a and the first j of b; the extra row
  // and column stand for the empty prefix.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Makes "ab" to "ba" cost 1, where two changes would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string nearestName(const std::string& word, const std::vector<std::string>& names) {
  constexpr std::size_t kMostEdits = 2;
  std::string best;
  // Starting at 3 lets a distance of 2 still win. For "sed", "seed" is 1 edit away and "step" is
  // 2, so "seed" is returned.
  std::size_t bestDistance = kMostEdits + 1;
  bool tie = false;
  for (const std::string& name : names) {
    const std::size_t d = editDistance(lower(word), lower(name));
    if (d < bestDistance) {
      best = name;
      bestDistance = d;
      tie = false;
    } else if (d == bestDistance && name != best) {
      tie = true;
    }
  }
  return bestDistance <= kMostEdits && !tie ? best : std::string();
}

}  // namespace app
