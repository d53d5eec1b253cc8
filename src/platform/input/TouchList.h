#pragma once
#include <array>
#include <span>

#include "platform/input/Touch.h"

namespace engine {

// The touches of one frame, in the order the fingers went down, and the screen they are on.
// Fixed capacity so that sampling a frame never touches the heap.
class TouchList {
 public:
  static constexpr int kCapacity = 16;

  int count() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Touch& operator[](int i) const { return touches_[static_cast<size_t>(i)]; }
  std::span<const Touch> touches() const { return {touches_.data(), static_cast<size_t>(count_)}; }
  const Touch* begin() const { return touches_.data(); }
  const Touch* end() const { return touches_.data() + count_; }

  // Returns false (and keeps the list as it was) when the list is full.
  bool push(const Touch& touch) {
    if (count_ == kCapacity) return false;
    touches_[static_cast<size_t>(count_++)] = touch;
    return true;
  }
  void clear() { count_ = 0; }

  int screenWidth = 1080;
  int screenHeight = 1920;

  bool operator==(const TouchList& other) const {
    if (count_ != other.count_ || screenWidth != other.screenWidth || screenHeight != other.screenHeight) return false;
    for (int i = 0; i < count_; ++i)
      if (!((*this)[i] == other[i])) return false;
    return true;
  }

 private:
  std::array<Touch, kCapacity> touches_{};
  int count_ = 0;
};

}  // namespace engine
