// The block pool: blocks of every size are aligned and apart, and a freed block is what the next
// request of its size gets (outside the address sanitizer, where every block is a heap block).
#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "Sanitizers.h"
#include "platform/core/Object.h"

namespace engine {
namespace {

TEST(BlockPool, BlocksOfEverySizeAreAlignedAndApart) {
  std::vector<std::pair<char*, std::size_t>> blocks;
  std::set<char*> starts;
  for (std::size_t size : {1, 8, 15, 16, 17, 32, 48, 100, 255, 256, 257, 1000, 1024, 1025, 4096, 4097, 70000}) {
    for (int copy = 0; copy < 3; ++copy) {
      auto* p = static_cast<char*>(detail::poolAllocate(size));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
      std::memset(p, static_cast<int>(blocks.size()), size);
      EXPECT_TRUE(starts.insert(p).second) << size;
      blocks.emplace_back(p, size);
    }
  }
  // Every block still holds what was written into it: none overlaps another.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t k = 0; k < blocks[i].second; ++k)
      ASSERT_EQ(static_cast<unsigned char>(blocks[i].first[k]), static_cast<unsigned char>(i)) << "block " << i;
  for (auto& [p, size] : blocks) detail::poolFree(p, size);
}

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsSize) {
  if (BR_TESTS_UNDER_ASAN) GTEST_SKIP() << "every block is a heap block under the address sanitizer";
  struct Case {
    std::size_t freed, asked;
    bool reused;
  };
  const Case cases[] = {
      {100, 100, true},
      {100, 97, true},
      {100, 112, true},
      {100, 113, false},
      {16, 1, true},
      {40, 24, false},
      {detail::kLargestPooledBlock, detail::kLargestPooledBlock - 15, true},
      {detail::kLargestPooledBlock, detail::kLargestPooledBlock + 1, false},  // a heap block
  };
  for (const Case& c : cases) {
    void* freed = detail::poolAllocate(c.freed);
    detail::poolFree(freed, c.freed);
    void* next = detail::poolAllocate(c.asked);
    EXPECT_EQ(next == freed, c.reused) << c.freed << " then " << c.asked;
    detail::poolFree(next, c.asked);
    if (next != freed) {
      // Take the freed block back so it does not serve the next case.
      void* again = detail::poolAllocate(c.freed);
      EXPECT_EQ(again, freed) << c.freed;
      detail::poolFree(again, c.freed);
    }
  }
}

// Objects take their storage from the pool; one that asks for more than its 16 bytes of alignment
// still gets it.
TEST(BlockPool, ObjectsKeepTheirAlignment) {
  struct Plain : Object {
    char bytes[40];
  };
  struct alignas(64) Wide : Object {
    char bytes[100];
  };
  std::vector<std::unique_ptr<Object>> objects;
  for (int i = 0; i < 4; ++i) {
    objects.push_back(std::make_unique<Plain>());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(objects.back().get()) % 16, 0u);
    objects.push_back(std::make_unique<Wide>());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(objects.back().get()) % 64, 0u);
  }
}

}  // namespace
}  // namespace engine
