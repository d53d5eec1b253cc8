// The speed and steering model of the player's car.
#include <algorithm>

#include "game/input/InputRecord.h"
#include "game/play/Manager.h"
#include "game/vehicles/MainCar.h"
#include "platform/core/World.h"
#include "platform/path/PathFollower.h"

namespace {
constexpr float kMaxTurnDegrees = 15.0f;
}

void Manager::speedStep() {
  using P = CarParameter;
  const float dt = engine::time().deltaTime;
  // While the slow-down after a front hit runs, the speed may stay below the floor.
  if (currentSpeed < P::minSpeed1 && !(mainCar->speeddownTime > 0.0f)) currentSpeed = P::minSpeed1;
  if (isTap) currentSpeed += dt * (currentSpeed > P::maxSpeed1 ? P::accSpeed2 : P::accSpeed1);
  else if (currentSpeed > P::maxSpeed1) currentSpeed -= dt * P::accSpeed2;
  if (currentSpeed > P::maxSpeed2) currentSpeed = P::maxSpeed2;
  mainCarFollower->followSpeed = currentSpeed;
}

void Manager::relaxYaw() {
  engine::Transform& body = carObject->transform();
  engine::Vec3 angles = body.localAngles();
  // Read back in [0, 360): a left turn relaxes through a small right turn first.
  angles.y *= engine::clamp01(engine::time().deltaTime);
  body.setLocalAngles(angles);
}

void Manager::steeringListener(const InputRecord& input) {
  isGameStarted = true;
  if (isGameEnded) return;
  isTap = true;
  totalMoveLength = std::min(totalMoveLength + input.Item4, 1.0f);
  // In contact with traffic the car keeps its yaw and lateral offset.
  if (mainCar->collisioningTime > 0.0f) return;

  engine::Transform& body = carObject->transform();
  engine::Vec3 angles = body.localAngles();
  angles.y = input.Item3 * kMaxTurnDegrees;
  body.setLocalAngles(angles);

  const float maxX = CarParameter::moveMaxX;
  // The middle half of the screen spans the whole lateral range.
  const float target = std::min(std::max(2.0f * maxX * input.Item3, -maxX), maxX);
  const float fraction = engine::clamp01(engine::time().deltaTime * CarParameter::moveXSpeed);
  engine::Transform& carrier = carObjectParent->transform();
  engine::Vec3 position = carrier.localPosition();
  position.x += (target - position.x) * fraction;
  carrier.setLocalPosition(position);
}

void Manager::releaseListener() { isTap = false; }
