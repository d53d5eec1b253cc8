#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// The bounds of the meshes on its own object, taken afresh at every step; nothing to collide
// with while the object has no mesh.
class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider, 0)
 public:
  bool localBox(Vec3& center, Vec3& size) const override;
};

}  // namespace engine
