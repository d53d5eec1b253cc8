/*
 * Supplies a collider's local box from its object's mesh bounds, asked for again on each call.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/shape/PrimitiveMesh.h"

ENGINE_REGISTER_COMPONENT(engine::MeshCollider,
                          [](engine::Fields<engine::MeshCollider>& f) { f.field("isTrigger", &engine::MeshCollider::isTrigger); })

namespace engine {

bool MeshCollider::localBox(Vec3& center, Vec3& size) const {
  Aabb mesh;
  // Without bounds the outputs stay unwritten, and syncColliders gives the proxy an unplaced pose.
  if (!meshBoundsOf(sceneObject(), mesh)) return false;
  center = mesh.center();
  // Full extent, which syncColliders halves: -1 to 3 gives 4, then 2.
  size = mesh.max - mesh.min;
  return true;
}

}  // namespace engine
