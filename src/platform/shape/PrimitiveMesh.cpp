/*
 * Registers the primitive mesh component with its content names and fields, and merges the boxes
 * of the meshes on one object into one.
 */
#include "platform/shape/PrimitiveMesh.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

ENGINE_ENUM(engine::PrimitiveShape, {"Box", engine::PrimitiveShape::box}, {"Sphere", engine::PrimitiveShape::sphere},
            {"Cylinder", engine::PrimitiveShape::cylinder})

ENGINE_REGISTER_COMPONENT(engine::PrimitiveMesh, [](engine::Fields<engine::PrimitiveMesh>& f) {
  f.field("shape", &engine::PrimitiveMesh::shape);
  f.field("center", &engine::PrimitiveMesh::center);
  f.field("size", &engine::PrimitiveMesh::size);
  f.field("color", &engine::PrimitiveMesh::color);
})

namespace engine {

bool meshBoundsOf(const SceneObject& object, Aabb& out) {
  bool any = false;
  // A plain walk over the components: this runs in the physics step and must not allocate.
  for (const auto& c : object.components()) {
    const auto* mesh = componentAs<PrimitiveMesh>(c.get());
    if (!mesh) continue;
    const Aabb b = mesh->localBounds();
    // The first mesh sets the box outright, so whatever out held before stays out of the union,
    // and out is untouched when there is no mesh. Spans of -0.5 to 0.5 and 1.5 to 2.5 along x give
    // -0.5 to 2.5.
    if (!any) {
      out = b;
      any = true;
    } else {
      out.min = glm::min(out.min, b.min);
      out.max = glm::max(out.max, b.max);
    }
  }
  return any;
}

}  // namespace engine
