#pragma once
#include <cstddef>

namespace engine::detail {

// Small blocks (up to kLargestPooledBlock bytes) from per-size free lists carved out of large
// chunks: what is made and freed again and again (content JSON nodes, scene objects and their
// components as traffic comes and goes) reuses freed blocks instead of one heap call each.
// Freed blocks never go back to the heap. Larger blocks are plain heap blocks. A block must be
// freed with the size it was asked for. Blocks are aligned to 16 bytes.
inline constexpr std::size_t kLargestPooledBlock = 1024;
void* poolAllocate(std::size_t bytes);
void poolFree(void* block, std::size_t bytes) noexcept;

}  // namespace engine::detail
