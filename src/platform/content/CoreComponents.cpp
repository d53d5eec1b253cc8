// Scene-data descriptions of the engine components that live in core.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Camera.h"

ENGINE_REGISTER_COMPONENT(engine::Camera, [](engine::Fields<engine::Camera>& f) {
  f.field("fieldOfView", &engine::Camera::fieldOfView);
  f.field("nearClip", &engine::Camera::nearClip);
  f.field("farClip", &engine::Camera::farClip);
  f.field("backgroundColor", &engine::Camera::backgroundColor);
  f.field("isMain", &engine::Camera::isMain);
})
