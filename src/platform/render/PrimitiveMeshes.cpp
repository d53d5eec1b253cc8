/*
 * Builds the unit shapes as plain lists of triangle corners, then welds equal corners into an
 * indexed mesh. The generators repeat corners freely and leave sharing to weld(), so whether an
 * edge looks hard or smooth depends only on the normals they give.
 */
#include "platform/render/PrimitiveMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine {
namespace {

// The corners go round counter-clockwise seen from the side n points to; the quad is split along
// a-c.
void quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  out.insert(out.end(), {{a, n}, {b, n}, {c, n}, {a, n}, {c, n}, {d, n}});
}

// Faces share positions but not normals, so welding leaves 24 vertices, four a face, for 36
// indices.
std::vector<MeshVertex> box() {
  std::vector<MeshVertex> v;
  const float h = 0.5f;
  quad(v, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  quad(v, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  quad(v, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  quad(v, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  quad(v, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  quad(v, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return v;
}

std::vector<MeshVertex> sphere(int rings, int segments) {
  std::vector<MeshVertex> v;
  auto point = [&](int r, int s) {
    const float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    return MeshVertex{n * 0.5f, n};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const MeshVertex a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
      // phi runs leftwards seen from outside, hence a, c, b and not a, b, c. At the top pole a and
      // d coincide, so the second triangle has no area there.
      v.insert(v.end(), {a, c, b, a, d, c});
    }
  return v;
}

std::vector<MeshVertex> cylinder(int segments) {
  std::vector<MeshVertex> v;
  for (int s = 0; s < segments; ++s) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
    const Vec3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
    const Vec3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
    const Vec3 up(0, 0.5f, 0);
    // The wall's normals point outwards and the caps' along y, so rim corners stay separate after
    // welding and the rim is shaded as a hard edge.
    v.insert(v.end(), {{p0 - up, n0}, {p1 + up, n1}, {p1 - up, n1}, {p0 - up, n0}, {p0 + up, n0}, {p1 + up, n1}});
    v.insert(v.end(), {{up, {0, 1, 0}}, {p1 + up, {0, 1, 0}}, {p0 + up, {0, 1, 0}}});
    v.insert(v.end(), {{-up, {0, -1, 0}}, {p0 - up, {0, -1, 0}}, {p1 - up, {0, -1, 0}}});
  }
  return v;
}

// The triangles' corners, each distinct one kept once.
IndexedMesh weld(const std::vector<MeshVertex>& triangles) {
  IndexedMesh mesh;
  // Compared exactly, without a tolerance. The 16-bit index is ample: the largest shape here, the
  // fine sphere, has 10 * 16 * 6 = 960 corners before welding.
  std::map<std::array<float, 6>, std::uint16_t> seen;
  for (const MeshVertex& v : triangles) {
    const std::array<float, 6> key{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z};
    const auto [it, added] = seen.try_emplace(key, static_cast<std::uint16_t>(mesh.vertices.size()));
    if (added) mesh.vertices.push_back(v);
    mesh.indices.push_back(it->second);
  }
  return mesh;
}

}  // namespace

IndexedMesh primitiveMesh(PrimitiveShape shape, ShapeDetail detail) {
  const bool coarse = detail == ShapeDetail::coarse;
  switch (shape) {
    case PrimitiveShape::sphere: return weld(coarse ? sphere(5, 8) : sphere(10, 16));
    case PrimitiveShape::cylinder: return weld(cylinder(coarse ? 8 : 16));
    default: return weld(box());
  }
}

float roundRadius(PrimitiveShape shape, const Mat4& model) {
  // The lengths of the model's first three columns are its scales along x, y and z: with 2, 6 and
  // 4 a sphere gives 3 and a cylinder 2.
  const float x = glm::length(Vec3(model[0])), y = glm::length(Vec3(model[1])), z = glm::length(Vec3(model[2]));
  switch (shape) {
    case PrimitiveShape::sphere: return 0.5f * std::max({x, y, z});
    case PrimitiveShape::cylinder: return 0.5f * std::max(x, z);  // round about its y axis
    default: return 0.0f;
  }
}

}  // namespace engine
