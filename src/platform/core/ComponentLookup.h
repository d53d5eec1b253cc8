#pragma once
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

// getComponent<T>() of an object, remembered until a component is added to or goes from that
// object (or another object is asked): for code that asks every frame and finds the same answer.
template <class T>
class ComponentLookup {
 public:
  // `object` may be null (no parent, say): then there is nothing to find.
  T* find(const SceneObject* object) const {
    const std::uint64_t stamp = object ? object->componentStamp() : kNoObject;
    if (stamp == stamp_) {
      if (!found_) return nullptr;
      if (T* t = ref_.get()) return t;
    }
    T* t = object ? object->getComponent<T>() : nullptr;
    ref_ = t;
    found_ = t != nullptr;
    stamp_ = stamp;
    return t;
  }

 private:
  static constexpr std::uint64_t kNoObject = 0;  // stamps start at 1
  static constexpr std::uint64_t kNever = ~std::uint64_t{0};

  mutable Ref<T> ref_;
  mutable std::uint64_t stamp_ = kNever;
  mutable bool found_ = false;
};

}  // namespace engine
