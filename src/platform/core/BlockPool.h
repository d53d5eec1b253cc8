#pragma once
#include <cstddef>

namespace engine::detail {

// Small blocks (up to kLargestPooledBlock bytes) from per-size free lists carved out of large
// chunks: what is made and freed again and again (content JSON nodes, scene objects and their
// components as traffic comes and goes, timed sequences' frames) reuses freed blocks instead of
// one heap call each, and a new peak takes a heap call only once per chunk.
// Freed blocks never go back to the heap. Larger blocks are plain heap blocks. A block must be
// freed with the size it was asked for. Blocks are aligned to 16 bytes.
inline constexpr std::size_t kLargestPooledBlock = 4096;
void* poolAllocate(std::size_t bytes);
void poolFree(void* block, std::size_t bytes) noexcept;

}  // namespace engine::detail

namespace engine {

// A container's storage from the block pool, for containers made and dropped all through play
// (the content JSON trees, the listener lists of events).
template <class T>
struct PoolAllocator {
  using value_type = T;

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  // T may itself be a pointer: the size of n of them is meant.
  // NOLINTNEXTLINE(bugprone-sizeof-expression)
  T* allocate(std::size_t n) { return static_cast<T*>(detail::poolAllocate(n * sizeof(T))); }
  // NOLINTNEXTLINE(bugprone-sizeof-expression)
  void deallocate(T* p, std::size_t n) noexcept { detail::poolFree(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
