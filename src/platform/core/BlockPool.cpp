#include "platform/core/BlockPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {

// GCC says so by __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BR_BLOCK_POOL_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(BR_BLOCK_POOL_OFF)
// Under the address sanitizer every block is its own heap block, so a use after free is still
// caught instead of reading a reused block.
void* poolAllocate(std::size_t bytes) { return ::operator new(bytes); }
void poolFree(void* block, std::size_t) noexcept { ::operator delete(block); }
#else
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargestPooledBlock / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;

// The chunks are listed so that they stay reachable.
std::mutex chunkMutex;
std::vector<void*>* chunks = nullptr;

struct FreeBlock {
  FreeBlock* next;
};

// Each thread carves and reuses its own blocks, so the hot path takes no lock; a block freed on
// another thread simply joins that thread's list.
struct ThreadPool {
  std::array<FreeBlock*, kClasses> free{};
  char* cursor = nullptr;
  char* end = nullptr;
};
thread_local ThreadPool pool;

void* carve(ThreadPool& p, std::size_t bytes) {
  if (static_cast<std::size_t>(p.end - p.cursor) < bytes) {
    void* chunk = ::operator new(kChunkBytes);
    {
      const std::lock_guard<std::mutex> lock(chunkMutex);
      if (!chunks) chunks = new std::vector<void*>();
      chunks->push_back(chunk);
    }
    // What is left of the old chunk is given up: at most one block of each size.
    p.cursor = static_cast<char*>(chunk);
    p.end = p.cursor + kChunkBytes;
  }
  void* block = p.cursor;
  p.cursor += bytes;
  return block;
}

}  // namespace

void* poolAllocate(std::size_t bytes) {
  if (bytes == 0 || bytes > kLargestPooledBlock) return ::operator new(bytes);
  const std::size_t k = (bytes - 1) / kGrain;
  ThreadPool& p = pool;
  if (FreeBlock* b = p.free[k]) {
    p.free[k] = b->next;
    return b;
  }
  return carve(p, (k + 1) * kGrain);
}

void poolFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0 || bytes > kLargestPooledBlock) {
    ::operator delete(block);
    return;
  }
  const std::size_t k = (bytes - 1) / kGrain;
  ThreadPool& p = pool;
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.free[k];
  p.free[k] = b;
}
#endif

}  // namespace engine::detail
