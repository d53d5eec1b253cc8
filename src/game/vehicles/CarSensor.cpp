#include "game/vehicles/CarSensor.h"

#include "game/vehicles/CarLayers.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/fx/DebugDraw.h"

void CarSensor::onCreate() {
  // Whatever the scene said: car listeners ignore this layer, so a sensor never counts as a car.
  sceneObject().setLayer(CarLayers::carSensor);
}

void CarSensor::contact(engine::Collider& other) {
  std::lock_guard<std::recursive_mutex> hold(collisionLock);
  if (isCollision) return;  // a second collider, or the latched one continuing
  lastCollisionCollider = &other;
  isCollision = true;
  OnCarCollisionEnter.raise();
}

// Any contact ending frees the latch, even one that is not the latched collider's.
void CarSensor::onTriggerEnd(engine::Collider&) { release(); }

void CarSensor::release() {
  std::lock_guard<std::recursive_mutex> hold(collisionLock);
  if (!isCollision) return;
  isCollision = false;
  lastCollisionCollider.reset();
  OnCarCollisionExit.raise();
}

void CarSensor::onFrame() {
  engine::Collider* latched = lastCollisionCollider.get();
  if (!latched) {
    // The latched collider is gone; with nothing latched there is nothing to free, and the lock
    // would cost more than the rest of the frame's check.
    if (isCollision) release();
    return;
  }
  const engine::Transform& own = transform();
  const engine::Transform& car = own.parent() ? *own.parent() : own;
  const engine::Vec3 direction = own.forward();
  const engine::Vec3 origin = car.position() + engine::kUp + 2.0f * engine::normalizedOrZero(direction);
  engine::debugDraw().ray(origin, direction * kRayLength, engine::kMagenta, 0.01f, false);
  // Only the latched collider is tested, so nothing else on the road can block the ray.
  if (latched->raycast(engine::Ray{origin, direction}, kRayLength)) return;
  release();
}

ENGINE_REGISTER_COMPONENT(CarSensor)
