#pragma once
#include <string>
#include <vector>

#include "platform/content/FieldTraits.h"

namespace engine {

// Calls set up in scene data: each names a component and one of its registered methods
// without arguments. Buttons and other scene-wired events hold one.
struct BoundAction {
  Ref<Component> target;
  std::string method;
};

struct ActionList {
  std::vector<BoundAction> actions;
  // Calls every action whose target still exists, in order.
  void invoke() const;
  bool empty() const { return actions.empty(); }
};

// [{"target": "@id", "component": "Type", "method": "Name"}, ...]
template <>
struct FieldTraits<ActionList> {
  static void read(ActionList& v, const Json& j, ReadContext& ctx);
  static void copy(ActionList& d, const ActionList& s, const CloneMap& map);
  static Json write(const ActionList& v);
};

}  // namespace engine
