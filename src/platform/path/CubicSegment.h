#pragma once
#include "platform/math/Vector.h"

namespace engine {

// One piece of a spline as a cubic polynomial p(u) = a + b u + c u^2 + d u^3, u in [0, 1].
struct CubicSegment {
  Vec3 a{0.0f}, b{0.0f}, c{0.0f}, d{0.0f};

  Vec3 position(float u) const { return a + u * (b + u * (c + u * d)); }
  Vec3 derivative(float u) const { return b + u * (2.0f * c + u * 3.0f * d); }
};

// The centripetal Catmull-Rom piece from p1 to p2, with p0 and p3 as its neighbours. The
// centripetal knots (square root of the chord lengths) keep the curve free of cusps and loops
// where control points are unevenly spaced. Coincident points are allowed: their knot gap is
// floored so the piece stays finite.
CubicSegment centripetalSegment(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3);

}  // namespace engine
