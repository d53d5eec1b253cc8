#pragma once
#include <cstddef>

namespace engine {

namespace detail {
void* jsonAllocate(std::size_t bytes);
void jsonDeallocate(void* block, std::size_t bytes) noexcept;
}  // namespace detail

// Storage for content JSON trees. A parsed scene is tens of thousands of small map nodes, arrays
// and strings made one after the other and freed together; they come from per-size free lists
// carved out of large blocks instead of one heap call each.
template <class T>
struct JsonAllocator {
  using value_type = T;

  JsonAllocator() = default;
  template <class U>
  JsonAllocator(const JsonAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(detail::jsonAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { detail::jsonDeallocate(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const JsonAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
