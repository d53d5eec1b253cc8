#include "platform/core/Sequence.h"

#include <array>
#include <new>
#include <vector>

namespace engine {
namespace {

// Size-class free lists for coroutine frames. Main thread only, like everything else.
constexpr std::array<std::size_t, 6> kClasses{128, 256, 512, 1024, 2048, 4096};

struct FramePool {
  std::array<std::vector<void*>, kClasses.size()> free;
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

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const int c = classOf(size);
  if (c < 0) return ::operator new(size);
  auto& list = pool().free[static_cast<std::size_t>(c)];
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  list.reserve(64);  // keeps later frees from growing the list in a steady state
  return ::operator new(kClasses[static_cast<std::size_t>(c)]);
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
