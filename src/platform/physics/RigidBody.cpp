#include "platform/physics/RigidBody.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

ENGINE_ENUM(engine::ContactTesting, {"Discrete", engine::ContactTesting::discrete},
            {"Continuous", engine::ContactTesting::continuous}, {"ContinuousDynamic", engine::ContactTesting::continuousDynamic},
            {"ContinuousSpeculative", engine::ContactTesting::continuousSpeculative})

ENGINE_REGISTER_COMPONENT(engine::RigidBody, [](engine::Fields<engine::RigidBody>& f) {
  f.field("fallsUnderGravity", &engine::RigidBody::fallsUnderGravity);
  f.field("movesOnlyWhenPlaced", &engine::RigidBody::movesOnlyWhenPlaced);
  f.field("contactTesting", &engine::RigidBody::contactTesting);
})

namespace engine {

// Colliders cache which body they belong to; a body appearing or going changes that for the
// colliders on its object and below.
void RigidBody::onCreate() { world().system<PhysicsSystem>().bodiesChanged(sceneObject()); }
void RigidBody::onDestroy() {
  if (PhysicsSystem* physics = world().findSystem<PhysicsSystem>()) physics->bodiesChanged(sceneObject());
}

}  // namespace engine
