#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace engine {

namespace detail {

// Whether a component of each concrete class is a T, learnt by one dynamic_cast per class and
// remembered: the cast's type-name compares are too slow for lookups made every frame. Slots are
// found by the class's id and checked against its exact type, so a subclass that shares its
// base's identity still gets a cast of its own.
template <class T>
struct ComponentMatch {
  static constexpr std::size_t kClasses = 512;
  struct Entry {
    const std::type_info* exact = nullptr;
    bool is = false;
  };
  static inline Entry known[kClasses] = {};
};

}  // namespace detail

// The component as a T (its class or any base or interface of it), or null.
template <class T>
T* componentAs(Component* c) {
  using Match = detail::ComponentMatch<std::remove_cv_t<T>>;
  const std::uint32_t id = c->type().id;
  if (id >= Match::kClasses) return dynamic_cast<T*>(c);
  const std::type_info* exact = &typeid(*c);
  auto& known = Match::known[id];
  if (known.exact == exact) {
    if (!known.is) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  T* t = dynamic_cast<T*>(c);
  known = {exact, t != nullptr};
  return t;
}

template <class T>
const T* componentAs(const Component* c) {
  return componentAs<const T>(const_cast<Component*>(c));
}

}  // namespace engine
