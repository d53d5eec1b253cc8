#pragma once
#include <cstdint>

namespace engine {

namespace detail {
// Dense ids for component classes, in the order their identities are first asked for.
std::uint32_t nextComponentTypeId();
}  // namespace detail

// Identity of a component class: its name, the execution order of its steps (lower runs first;
// ties run in creation order) and a small id that indexes per-class tables.
struct ComponentType {
  const char* name;
  int executionOrder;
  std::uint32_t id = detail::nextComponentTypeId();
};

}  // namespace engine

// Declares the identity of a component class; put it first in the class body.
#define ENGINE_COMPONENT(Class, Order)                                  \
 public:                                                                \
  static const ::engine::ComponentType& staticType() {                  \
    static const ::engine::ComponentType t{#Class, Order};             \
    return t;                                                           \
  }                                                                     \
  const ::engine::ComponentType& type() const override { return staticType(); }
