#pragma once
#include <cstddef>

#include "platform/core/BlockPool.h"

namespace engine {

// Storage for content JSON trees. A parsed scene is tens of thousands of small map nodes, arrays
// and strings made one after the other and freed together; they come from the block pool
// instead of one heap call each.
template <class T>
struct JsonAllocator {
  using value_type = T;

  JsonAllocator() = default;
  template <class U>
  JsonAllocator(const JsonAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(detail::poolAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { detail::poolFree(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const JsonAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
