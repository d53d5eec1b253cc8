#include "game/vehicles/Yawing.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"

void Yawing::onStart() {
  // The reading is normalised to 0..360, so a slight negative tilt starts beyond the limit and
  // is brought back on the first frame; x and y are dropped on purpose.
  currentAngle = transform().localAngles().z;
  apply();
}

void Yawing::onFrame() {
  currentAngle += speed * maxAngle * engine::time().deltaTime * static_cast<float>(direction);
  if (direction == 1 && currentAngle > maxAngle) {
    currentAngle = maxAngle;
    direction = -1;
  }
  if (direction == -1 && currentAngle < -maxAngle) {
    currentAngle = -maxAngle;
    direction = 1;
  }
  apply();
}

void Yawing::apply() { transform().setLocalAngleAxis(currentAngle, engine::kForward); }

ENGINE_REGISTER_COMPONENT(Yawing, [](engine::Fields<Yawing>& f) {
  f.field("maxAngle", &Yawing::maxAngle);
  f.field("speed", &Yawing::speed);
})
