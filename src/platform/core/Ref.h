#pragma once
#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

// Thrown when code dereferences a reference whose target is gone; the frame loop logs it.
struct DeadReference : std::logic_error {
  DeadReference() : std::logic_error("dereferenced an empty or destroyed reference") {}
};

// A reference that reads as empty once its target is destroyed. Two empty or destroyed
// references compare equal.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) {
      const Object& o = *target;
      slot_ = o.handleSlot();
      generation_ = o.handleGeneration();
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return ptr_ && Object::isAlive(slot_, generation_) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) throw DeadReference();
    return *p;
  }
  void reset() { *this = Ref(); }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
