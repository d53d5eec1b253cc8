/*
 * Builds the field path for content errors and caps how many are listed.
 */
#include "platform/content/ReadContext.h"

namespace engine {

std::string ReadContext::fieldPath() const {
  std::string p;
  for (std::size_t i = 0; i < fieldDepth_; ++i) {
    const std::string& f = fieldPath_[i];
    // Steps "items", "[2]" and "name" give items[2].name.
    if (!p.empty() && !f.empty() && f.front() != '[') p += '.';
    p += f;
  }
  return p;
}

std::string elementLabel(std::size_t index) {
  std::string s = "[";
  s += std::to_string(index);
  s += ']';
  return s;
}

void ReadContext::error(std::string message) {
  // Stops at 101 entries: 100 errors, then the closing line.
  if (errors_.size() > kMaxErrors) return;
  if (errors_.size() == kMaxErrors)
    errors_.push_back({file_, "", "", "more than " + std::to_string(kMaxErrors) + " errors; the rest are not listed"});
  else errors_.push_back({file_, objectPath(), fieldPath(), std::move(message)});
}

}  // namespace engine
