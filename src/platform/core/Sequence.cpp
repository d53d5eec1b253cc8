#include "platform/core/Sequence.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace engine {
namespace {

// Size-class free lists for coroutine frames. Main thread only, like everything else.
constexpr std::array<std::size_t, 6> kClasses{128, 256, 512, 1024, 2048, 4096};

struct FramePool {
  std::array<std::vector<void*>, kClasses.size()> free;
  std::array<std::size_t, kClasses.size()> made{};
  ~FramePool() {
    for (auto& list : free)
      for (void* p : list) ::operator delete(p);
  }
};

FramePool& pool() {
  static FramePool p;
  return p;
}

int classOf(std::size_t size) {
  for (std::size_t i = 0; i < kClasses.size(); ++i)
    if (size <= kClasses[i]) return static_cast<int>(i);
  return -1;
}

// Frames are made in batches that double what a class has (32 at first), so a new peak of
// running sequences seldom finds its class empty and play settles with no allocation at all.
constexpr std::size_t kFirstBatch = 32;

void refill(FramePool& p, std::size_t c) {
  const std::size_t batch = std::max(kFirstBatch, p.made[c]);
  auto& list = p.free[c];
  list.reserve(p.made[c] + batch);  // room for every frame of the class to come back
  for (std::size_t i = 0; i < batch; ++i) list.push_back(::operator new(kClasses[c]));
  p.made[c] += batch;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const int c = classOf(size);
  if (c < 0) return ::operator new(size);
  const auto index = static_cast<std::size_t>(c);
  auto& list = pool().free[index];
  if (list.empty()) refill(pool(), index);
  void* p = list.back();
  list.pop_back();
  return p;
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) {
  const int c = classOf(size);
  if (c < 0) {
    ::operator delete(p);
    return;
  }
  pool().free[static_cast<std::size_t>(c)].push_back(p);
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

}  // namespace engine
