#include "platform/physics/RigidBody.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

ENGINE_ENUM(engine::CollisionDetectionMode, {"Discrete", engine::CollisionDetectionMode::discrete},
            {"Continuous", engine::CollisionDetectionMode::continuous},
            {"ContinuousDynamic", engine::CollisionDetectionMode::continuousDynamic},
            {"ContinuousSpeculative", engine::CollisionDetectionMode::continuousSpeculative})

ENGINE_REGISTER_COMPONENT(engine::RigidBody, [](engine::Fields<engine::RigidBody>& f) {
  f.field("useGravity", &engine::RigidBody::useGravity);
  f.field("isKinematic", &engine::RigidBody::isKinematic);
  f.field("collisionDetectionMode", &engine::RigidBody::collisionDetectionMode);
})

namespace engine {

// Colliders cache which body they belong to; a body appearing or going changes that for the
// colliders on its object and below.
void RigidBody::onCreate() { world().system<PhysicsSystem>().bodiesChanged(sceneObject()); }
void RigidBody::onDestroy() {
  if (PhysicsSystem* physics = world().findSystem<PhysicsSystem>()) physics->bodiesChanged(sceneObject());
}

}  // namespace engine
