#pragma once

namespace engine {

// Identity of a component class: its name and the execution order of its steps
// (lower runs first; ties run in creation order).
struct ComponentType {
  const char* name;
  int executionOrder;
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
