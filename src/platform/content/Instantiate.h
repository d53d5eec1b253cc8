#pragma once
#include <stdexcept>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace engine {

// Clones an object tree (a template or a live object). Scene-data fields are copied and
// references into the cloned tree point at the clones. The clone's creation and activation
// steps run before this returns; its onStart runs at the start of the next frame.
//
// With a parent the clone keeps the original's local pose under that parent; without one it
// takes the original's world pose.
SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
// Places the clone at a world position and rotation.
SceneObject& instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

// Clones the component's object and returns the matching component of the clone.
template <class T>
T& instantiate(const T& original, Transform* parent = nullptr) {
  const SceneObject& source = original.sceneObject();
  std::size_t index = 0;
  for (; index < source.components().size(); ++index)
    if (source.components()[index].get() == &original) break;
  SceneObject& clone = instantiate(source, parent);
  if (index >= clone.components().size()) throw std::logic_error("clone lost a component");
  return dynamic_cast<T&>(*clone.components()[index]);
}

}  // namespace engine
