/*
 * Turns the object towards the target's current position in each late step, keeping the up
 * direction, and leaves the rotation alone when no target is set.
 */
#include "game/vehicles/CameraController.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Transform.h"

void CameraController::onLateFrame() {
  if (!target) return;
  transform().lookAt(target->transform().position(), engine::kUp);
}

ENGINE_REGISTER_COMPONENT(CameraController, [](engine::Fields<CameraController>& f) {
  f.field("target", &CameraController::target);
  f.field("followSpeed", &CameraController::followSpeed);
  f.field("isFixedY", &CameraController::isFixedY);
  f.field("isFixedForward", &CameraController::isFixedForward);
})
