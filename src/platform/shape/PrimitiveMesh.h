#pragma once
#include "platform/core/Component.h"
#include "platform/math/Aabb.h"
#include "platform/math/Color.h"

// A primitive shape the renderer draws on its object, and whose bounds colliders take: it lives
// below both, so neither reads the other for it.
namespace engine {

enum class PrimitiveShape { box, sphere, cylinder };

class PrimitiveMesh : public Component {
  ENGINE_COMPONENT(PrimitiveMesh, 0)
 public:
  PrimitiveShape shape = PrimitiveShape::box;
  // Offset of the shape's centre in the object's local space.
  Vec3 center{0.0f};
  // Extent along each local axis: a box's edges, a sphere's (or ellipsoid's) diameters, a
  // cylinder's diameters across x and z and its height along y.
  Vec3 size{1.0f};
  Color color{};

  // Bounds in the object's local space, before its transform.
  Aabb localBounds() const {
    const Vec3 half = glm::abs(size) * 0.5f;
    return {center - half, center + half};
  }
};

// Union of the local bounds of the meshes on one object; false when it has none.
bool meshBoundsOf(const SceneObject& object, Aabb& out);

}  // namespace engine
