/*
 * Registers the box's three fields by name and gives an unsized box its dimensions on creation.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/shape/PrimitiveMesh.h"

ENGINE_REGISTER_COMPONENT(engine::BoxCollider, [](engine::Fields<engine::BoxCollider>& f) {
  f.field("isTrigger", &engine::BoxCollider::isTrigger);
  f.field("center", &engine::BoxCollider::center);
  f.field("size", &engine::BoxCollider::size);
})

namespace engine {

void BoxCollider::onCreate() {
  // Only an all-zero size counts as unset: (0, 2, 0) is kept, and center with it.
  if (size != Vec3(0.0f)) return;
  Aabb mesh;
  if (meshBoundsOf(sceneObject(), mesh)) {
    center = mesh.center();
    size = mesh.max - mesh.min;
  } else {
    size = Vec3(1.0f);
  }
}

}  // namespace engine
