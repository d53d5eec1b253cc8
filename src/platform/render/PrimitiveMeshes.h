#pragma once
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/DrawList.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

// Unit primitives centred on the origin: a 1 x 1 x 1 box, a sphere of diameter 1 and a
// cylinder of diameter 1 and height 1 along y. Triangles, counter-clockwise seen from outside.
std::vector<MeshVertex> primitiveMesh(PrimitiveShape shape);

}  // namespace engine
