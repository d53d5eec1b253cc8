#include "game/vehicles/CarBody.h"

#include "platform/content/ComponentRegistry.h"

// The guards release the lock when a listener throws; what was set before the raise stays.
void CarBody::contact(engine::Collider& other) {
  std::lock_guard<std::recursive_mutex> hold(collisionLock);
  lastCollisionCollider = &other;
  OnCarCollisionEnter.raise(other);
}

void CarBody::onTriggerEnd(engine::Collider& other) {
  std::lock_guard<std::recursive_mutex> hold(collisionLock);
  lastCollisionCollider.reset();
  OnCarCollisionExit.raise(other);
}

ENGINE_REGISTER_COMPONENT(CarBody)
