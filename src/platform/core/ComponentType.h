#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {
// Dense ids for component classes, in the order their identities are first asked for.
std::uint32_t nextComponentTypeId();
}  // namespace detail

// Identity of a component class: its name, the execution order of its steps (lower runs first;
// ties run in creation order), a small id that indexes per-class tables, and whether the class
// has per-frame and late steps of its own (true when unknown). The two flags hold for objects of
// exactly `exact`; a subclass without an identity of its own may add steps.
struct ComponentType {
  const char* name;
  int executionOrder;
  std::uint32_t id = detail::nextComponentTypeId();
  const std::type_info* exact = nullptr;
  bool hasFrame = true;
  bool hasLateFrame = true;
};

}  // namespace engine

// Declares the identity of a component class; put it first in the class body.
// A step the class does not override is found in Component itself.
#define ENGINE_COMPONENT(Class, Order)                                                            \
 public:                                                                                          \
  static const ::engine::ComponentType& staticType() {                                            \
    using Step = void (::engine::Component::*)();                                                 \
    static const ::engine::ComponentType t{#Class,                                                \
                                           Order,                                                 \
                                           ::engine::detail::nextComponentTypeId(),               \
                                           &typeid(Class),                                        \
                                           !std::is_same_v<decltype(&Class::onFrame), Step>,      \
                                           !std::is_same_v<decltype(&Class::onLateFrame), Step>}; \
    return t;                                                                                     \
  }                                                                                               \
  const ::engine::ComponentType& type() const override { return staticType(); }
