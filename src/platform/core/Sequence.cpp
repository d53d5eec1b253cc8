/*
 * Takes coroutine frames from the block pool and destroys a frame that was never released.
 */
#include "platform/core/Sequence.h"

#include "platform/core/BlockPool.h"

namespace engine {

void* Sequence::promise_type::operator new(std::size_t size) { return detail::poolAllocate(size); }
void Sequence::promise_type::operator delete(void* p, std::size_t size) { detail::poolFree(p, size); }

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // Left set, both Sequences would destroy the same frame.
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

}  // namespace engine
