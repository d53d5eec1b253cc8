#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

// A point light the renderer adds to the scene's lighting while its object is active.
class Light : public Component {
  ENGINE_COMPONENT(Light, 0)

 public:
  // Scene data.
  Color color{};
  float intensity = 1.0f;
  float range = 10.0f;  // world units; no light reaches beyond it
};

}  // namespace engine
