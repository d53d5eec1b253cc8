#pragma once
#include <cmath>
#include <optional>

#include "platform/math/Aabb.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector.h"

// World-space box geometry used by the colliders: oriented boxes and queries on them and on
// axis-aligned bounds (math/Aabb.h).
// Ray queries normalise the direction they are given.
namespace engine {

// An oriented box: centre, half extents along its own axes, and those axes as unit vectors.
struct Obb {
  Vec3 center{0.0f};
  Vec3 halfExtents{0.5f};
  Vec3 axis[3]{kRight, kUp, kForward};
};

struct RayHit {
  float distance = 0.0f;  // along the normalised direction
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // outward face normal at the point
};

// Box from a centre, half extents and rotation; negative half extents are taken by magnitude
// (a mirrored scale still encloses the same volume).
Obb makeObb(const Vec3& center, const Vec3& halfExtents, const Quat& rotation);

// A box given in an object's local space, placed by its local-to-world matrix. Scale stretches
// the half extents; under a skewing parent the box keeps the directions of the local x and y
// axes as closely as a box can.
Obb makeObb(const Mat4& localToWorld, const Vec3& localCenter, const Vec3& localHalfExtents);

Aabb boundsOf(const Obb& box);

// Bounds that enclose boundsOf(makeObb(localToWorld, localCenter, localHalfExtents)) with a small
// margin, found without making the box (no square roots). Nothing when the matrix skews or
// scales too far for the margin to be sure, or the result would not be finite.
std::optional<Aabb> enclosingBounds(const Mat4& localToWorld, const Vec3& localCenter, const Vec3& localHalfExtents);

// True when the boxes share at least one point (touching counts), by the separating-axis test.
bool overlaps(const Obb& a, const Obb& b);

// Whether `p` lies inside the box or on its surface.
bool contains(const Obb& box, const Vec3& p);

// The point of the box nearest to `p`; `p` itself when it lies inside.
Vec3 closestPoint(const Obb& box, const Vec3& p);

// Nearest entry of the ray into the box within `maxDistance`. A ray that starts inside the box
// does not hit it, so a query from inside a volume looks outwards past it. A zero direction
// hits nothing.
std::optional<RayHit> raycast(const Obb& box, const Ray& ray, float maxDistance);

// Slab test of a ray against bounds; returns the entry distance (0 when starting inside).
// `invDirection` is 1 / normalised direction per component (infinite for zero components).
std::optional<float> raycastBounds(const Aabb& box, const Vec3& origin, const Vec3& invDirection, float maxDistance);

}  // namespace engine
