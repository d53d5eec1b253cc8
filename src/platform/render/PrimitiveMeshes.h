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
  std::vector<MeshVertex> vertices;    // each corner once
  std::vector<std::uint16_t> indices;  // triangles
};

// The round shapes come in two cuts: the fine one, and one of half as many segments for a shape
// so small on screen that the two differ by well under a pixel.
enum class ShapeDetail { fine, coarse };
inline constexpr std::size_t kShapeDetails = 2;
// Widest on screen, in pixels, a shape's round part may be to be drawn coarse: its polygon then
// strays less than half a pixel from the fine one's.
inline constexpr float kCoarseShapePixels = 12.0f;

// Unit primitives centred on the origin: a 1 x 1 x 1 box, a sphere of diameter 1 and a
// cylinder of diameter 1 and height 1 along y. Triangles, counter-clockwise seen from outside;
// corners of the same place and normal are one vertex, which a GL then shades once. A box has one
// cut only.
IndexedMesh primitiveMesh(PrimitiveShape shape, ShapeDetail detail = ShapeDetail::fine);

// The largest radius of the round part (a sphere, a cylinder's girth) of the unit shape placed by
// `model`; 0 for a box.
float roundRadius(PrimitiveShape shape, const Mat4& model);

}  // namespace engine
