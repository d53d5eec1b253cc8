#pragma once
#include "platform/core/Component.h"

namespace engine {

class SceneObject;

// Opacity of an object and everything below it. Nested groups multiply.
class UiGroup : public Component {
  ENGINE_COMPONENT(UiGroup, 0)

 public:
  float alpha = 1.0f;  // read as clamped to 0..1, so an overshooting tween never goes beyond opaque

  // This group's opacity times that of every enabled group above it.
  float effectiveAlpha() const;
};

// The opacity the renderer applies to an object: the product of the enabled UiGroups on it and
// on its ancestors (1 when there are none).
float uiAlpha(const SceneObject& object);

}  // namespace engine
