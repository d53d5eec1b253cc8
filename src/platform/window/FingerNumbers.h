#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace engine {

// Gives each touch-screen finger a small number while it is down: the least free one from 1 up
// (0 is the mouse). The backends' own finger ids are large and never reused the same way.
class FingerNumbers {
 public:
  int assign(std::int64_t id) {
    int n = 1;
    while (std::any_of(numbers_.begin(), numbers_.end(), [n](const auto& f) { return f.second == n; })) ++n;
    numbers_[id] = n;
    return n;
  }
  std::optional<int> find(std::int64_t id) const {
    const auto it = numbers_.find(id);
    if (it == numbers_.end()) return std::nullopt;
    return it->second;
  }
  void release(std::int64_t id) { numbers_.erase(id); }
  void clear() { numbers_.clear(); }

 private:
  std::map<std::int64_t, int> numbers_;
};

}  // namespace engine
