#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/math/Lanes.h"

// The lanes' products and sums stay two roundings each, as the scalar form's are.
#ifdef __clang__
#pragma clang fp contract(off)
#endif

namespace engine {

namespace {

// Widening of the projected radii on the edge-cross axes: when two edges are nearly parallel
// their cross product is close to zero and its direction is noise, so the test must not report
// a separation there that the face axes did not already find.
constexpr float kParallelSlack = 1e-6f;

// Limits within which enclosingBounds is sure to enclose the made box. Columns at most this far
// from perpendicular (squared cosine) tilt the made axes by at most about three times the cosine
// (3e-3) off the columns' own directions; the margin takes ten times that of the box's size, and
// a share of the centre's magnitude for rounding there. The lengths keep every product finite
// and the made axes clear of their near-zero fallbacks.
constexpr float kSkewCosineSq = 1e-6f;
constexpr float kMinColumnLengthSq = 1e-8f;
constexpr float kMaxColumnLengthSq = 1e12f;
constexpr float kMaxHalfExtent = 1e12f;
constexpr float kAxisMargin = 1e-2f;
constexpr float kCenterMargin = 1e-5f;

// m * (p, 1), summed as the matrix product sums.
Lanes placedPoint(const Mat4& m, const Vec3& p) {
  return (lanes(m[0]) * splat(p.x) + lanes(m[1]) * splat(p.y)) + (lanes(m[2]) * splat(p.z) + lanes(m[3]) * splat(1.0f));
}

// glm::dot's sum and glm::length of the first three lanes.
float sumOfFirstThree(Lanes v) { return v[0] + v[1] + v[2]; }
float lengthOf(Lanes v) { return std::sqrt(sumOfFirstThree(v * v)); }

// glm::abs of each lane, without its branch: x >= 0 ? x : -x, so a -0 stays -0 and a NaN has
// its sign turned.
Lanes signlessAsGlm(Lanes v) {
  const LaneBits keep = v >= splat(0.0f);
  const Lanes turned = -v;
  LaneBits kept;
  LaneBits negated;
  std::memcpy(&kept, &v, sizeof kept);
  std::memcpy(&negated, &turned, sizeof negated);
  const LaneBits bits = (kept & keep) | (negated & ~keep);
  Lanes result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

Lanes lanesOf(const Vec3& v) { return Lanes{v.x, v.y, v.z, 0.0f}; }

}  // namespace

Obb makeObb(const Vec3& center, const Vec3& halfExtents, const Quat& rotation) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  Obb box;
  box.center = center;
  box.halfExtents = glm::abs(halfExtents);
  box.axis[0] = m[0];
  box.axis[1] = m[1];
  box.axis[2] = m[2];
  return box;
}

// The plain form's arithmetic, a vector's three components side by side: glm::dot sums the
// products as (x + y) + z, and a vector divided by a number divides each component.
Obb makeObb(const Mat4& m, const Vec3& localCenter, const Vec3& localHalfExtents) {
  Obb box;
  box.center = firstThree(placedPoint(m, localCenter));
  const Lanes column[3] = {lanes(m[0]), lanes(m[1]), lanes(m[2])};
  // Orthonormal axes from the columns (Gram-Schmidt); a column scaled to nothing borrows a
  // direction, since its extent is zero anyway.
  const Lanes fallback[3] = {Lanes{1.0f, 0.0f, 0.0f, 0.0f}, Lanes{0.0f, 1.0f, 0.0f, 0.0f}, Lanes{0.0f, 0.0f, 1.0f, 0.0f}};
  Lanes axis[3] = {fallback[0], fallback[1], fallback[2]};  // the box's own defaults, as a fallback reads them
  for (int i = 0; i < 3; ++i) {
    const float length = lengthOf(column[i]);
    box.halfExtents[i] = std::fabs(localHalfExtents[i]) * length;
    const bool own = length > 1e-12f;
    Lanes a = own ? column[i] : fallback[i];
    for (int k = 0; k < i; ++k) a -= axis[k] * splat(sumOfFirstThree(a * axis[k]));
    float len = own && i == 0 ? length : lengthOf(a);
    if (len < 1e-6f) {  // parallel to an earlier axis: take any perpendicular direction
      const Vec3 first = firstThree(axis[0]);
      const Vec3 v =
          i == 2 ? glm::cross(first, firstThree(axis[1])) : glm::cross(first, std::fabs(first.x) < 0.9f ? kRight : kUp);
      a = lanes(Vec4(v, 0.0f));
      len = glm::length(v);
    }
    axis[i] = a / splat(len);
    box.axis[i] = firstThree(axis[i]);
  }
  return box;
}

// glm's sums per component, (x-axis term + y-axis term) + z-axis term, three lanes at a time.
Aabb boundsOf(const Obb& box) {
  const Vec3& h = box.halfExtents;
  const Lanes r = signlessAsGlm(lanesOf(box.axis[0])) * splat(h.x) + signlessAsGlm(lanesOf(box.axis[1])) * splat(h.y) +
                  signlessAsGlm(lanesOf(box.axis[2])) * splat(h.z);
  const Lanes c = lanesOf(box.center);
  return {firstThree(c - r), firstThree(c + r)};
}

// The scalar sums and products of the plain form, the three columns side by side: x of the
// columns in one set of lanes, y and z in two more, so each lane does one column's (or one
// pair's) arithmetic in the same order.
std::optional<Aabb> enclosingBounds(const Mat4& m, const Vec3& localCenter, const Vec3& localHalfExtents) {
  const Lanes h = magnitudes(Lanes{localHalfExtents.x, localHalfExtents.y, localHalfExtents.z, 0.0f});
  const Lanes c0 = lanes(m[0]);
  const Lanes c1 = lanes(m[1]);
  const Lanes c2 = lanes(m[2]);
  // The fourth lanes below hold leftovers that nothing reads.
  const Lanes xy01 = __builtin_shufflevector(c0, c1, 0, 4, 1, 5);
  const Lanes xs = __builtin_shufflevector(xy01, c2, 0, 1, 4, 4);
  const Lanes ys = __builtin_shufflevector(xy01, c2, 2, 3, 5, 5);
  const Lanes zs = __builtin_shufflevector(__builtin_shufflevector(c0, c1, 2, 6, 2, 6), c2, 0, 1, 6, 6);
  // Each column's squared length, and the dot products of columns 0·1, 1·2 and 2·0.
  const Lanes lengths = xs * xs + ys * ys + zs * zs;
  const Lanes dots = xs * __builtin_shufflevector(xs, xs, 1, 2, 0, 3) + ys * __builtin_shufflevector(ys, ys, 1, 2, 0, 3) +
                     zs * __builtin_shufflevector(zs, zs, 1, 2, 0, 3);
  const Lanes nextLengths = __builtin_shufflevector(lengths, lengths, 1, 2, 0, 3);
  // All tests at once, a lane for each column and its extent, without branching on each;
  // written so that a NaN fails them.
  const LaneBits sound = (lengths >= splat(kMinColumnLengthSq)) & (lengths <= splat(kMaxColumnLengthSq)) &
                         (dots * dots <= splat(kSkewCosineSq) * lengths * nextLengths) & (h <= splat(kMaxHalfExtent));
  if ((sound[0] & sound[1] & sound[2]) == 0) return std::nullopt;
  const Lanes center = placedPoint(m, localCenter);
  const Lanes r = magnitudes(c0) * splat(h[0]) + magnitudes(c1) * splat(h[1]) + magnitudes(c2) * splat(h[2]);
  // The sum of r is that of every column's magnitudes times its extent: at least the box's size.
  const Lanes c = magnitudes(center);
  const float margin = kAxisMargin * (r[0] + r[1] + r[2]) + kCenterMargin * (c[0] + c[1] + c[2]);
  const Lanes low = center - (r + splat(margin));
  const Lanes high = center + (r + splat(margin));
  // Both finite, tested together (a NaN fails).
  const Lanes largest = splat(std::numeric_limits<float>::max());
  const LaneBits finite = (magnitudes(low) <= largest) & (magnitudes(high) <= largest);
  if ((finite[0] & finite[1] & finite[2]) == 0) return std::nullopt;
  return Aabb{firstThree(low), firstThree(high)};
}

bool overlaps(const Obb& a, const Obb& b) {
  // Rotation of b in a's frame, and the centre offset in a's frame.
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    }
  const Vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
  const Vec3& ha = a.halfExtents;
  const Vec3& hb = b.halfExtents;

  for (int i = 0; i < 3; ++i) {  // a's faces
    const float rb = hb.x * absR[i][0] + hb.y * absR[i][1] + hb.z * absR[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {  // b's faces
    const float ra = ha.x * absR[0][j] + ha.y * absR[1][j] + ha.z * absR[2][j];
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {  // edge pairs: a.axis[i] x b.axis[j]
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tl) > ra + rb) return false;
    }
  }
  return true;
}

bool contains(const Obb& box, const Vec3& p) {
  const Vec3 d = p - box.center;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(glm::dot(d, box.axis[i])) > box.halfExtents[i]) return false;
  return true;
}

Vec3 closestPoint(const Obb& box, const Vec3& p) {
  const Vec3 d = p - box.center;
  Vec3 q = box.center;
  for (int i = 0; i < 3; ++i) {
    const float s = glm::clamp(glm::dot(d, box.axis[i]), -box.halfExtents[i], box.halfExtents[i]);
    q += box.axis[i] * s;
  }
  return q;
}

std::optional<RayHit> raycast(const Obb& box, const Ray& ray, float maxDistance) {
  const float len = glm::length(ray.direction);
  if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
  const Vec3 dir = ray.direction / len;
  const Vec3 rel = ray.origin - box.center;

  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float o = glm::dot(rel, box.axis[i]);
    const float dv = glm::dot(dir, box.axis[i]);
    const float h = box.halfExtents[i];
    if (std::fabs(dv) < 1e-12f) {
      if (std::fabs(o) > h) return std::nullopt;  // parallel to this slab and outside it
      continue;
    }
    float t0 = (-h - o) / dv;
    float t1 = (h - o) / dv;
    float sign = -1.0f;  // entering through the negative face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return std::nullopt;
  }
  // Starting inside (or the box entirely behind) is not a hit.
  if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return std::nullopt;
  RayHit hit;
  hit.distance = tEnter;
  hit.point = ray.origin + dir * tEnter;
  hit.normal = box.axis[enterAxis] * enterSign;
  return hit;
}

std::optional<float> raycastBounds(const Aabb& box, const Vec3& origin, const Vec3& invDirection, float maxDistance) {
  float tEnter = 0.0f;
  float tExit = maxDistance;
  for (int i = 0; i < 3; ++i) {
    if (std::isinf(invDirection[i])) {
      if (origin[i] < box.min[i] || origin[i] > box.max[i]) return std::nullopt;
      continue;
    }
    float t0 = (box.min[i] - origin[i]) * invDirection[i];
    float t1 = (box.max[i] - origin[i]) * invDirection[i];
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return std::nullopt;
  }
  return tEnter;
}

}  // namespace engine
