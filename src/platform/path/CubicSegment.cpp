#include "platform/path/CubicSegment.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Knot gap between two points: the square root of their distance (alpha = 0.5).
float knotGap(const Vec3& from, const Vec3& to) { return std::max(std::sqrt(glm::length(to - from)), 1e-4f); }

}  // namespace

CubicSegment centripetalSegment(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  const float d01 = knotGap(p0, p1);
  const float d12 = knotGap(p1, p2);
  const float d23 = knotGap(p2, p3);
  // Tangents with respect to the knot parameter, then scaled onto u in [0, 1] (Hermite form).
  const Vec3 m1 = ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12) * d12;
  const Vec3 m2 = ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23) * d12;
  CubicSegment s;
  s.a = p1;
  s.b = m1;
  s.c = 3.0f * (p2 - p1) - 2.0f * m1 - m2;
  s.d = 2.0f * (p1 - p2) + m1 + m2;
  return s;
}

}  // namespace engine
