#pragma once
#include <cstddef>
#include <deque>
#include <functional>

#include "platform/core/BlockPool.h"

namespace engine {

// A listener list raised synchronously; listeners run in the order they were added. A raise
// calls the listeners present when it starts; ones added meanwhile wait for the next raise.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void add(Listener listener) { listeners_.push_back(std::move(listener)); }
  void raise(Args... args) const {
    const std::size_t count = listeners_.size();
    // A deque keeps earlier listeners in place while a listener adds another.
    for (std::size_t i = 0; i < count; ++i) listeners_[i](args...);
  }
  std::size_t listenerCount() const { return listeners_.size(); }
  void clear() { listeners_.clear(); }

 private:
  // Objects with events come and go with play, so the list's storage comes from the block pool.
  std::deque<Listener, PoolAllocator<Listener>> listeners_;
};

}  // namespace engine
