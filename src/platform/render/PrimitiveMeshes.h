#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/DrawList.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct IndexedMesh {
  std::vector<MeshVertex> vertices;     // each corner once
  std::vector<std::uint16_t> indices;  // triangles
};

// Unit primitives centred on the origin: a 1 x 1 x 1 box, a sphere of diameter 1 and a
// cylinder of diameter 1 and height 1 along y. Triangles, counter-clockwise seen from outside;
// corners of the same place and normal are one vertex, which a GL then shades once.
IndexedMesh primitiveMesh(PrimitiveShape shape);

}  // namespace engine
