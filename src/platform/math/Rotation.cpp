#include "platform/math/Rotation.h"

#include <cmath>

#include "platform/math/Bits.h"
#include "platform/math/SineCosineSteps.h"
#include "platform/math/Trig.h"

namespace engine {

namespace {
// glm::angleAxis on the engine's trigonometry; `n` is of unit length.
Quat radiansAboutUnitAxis(float radians, const Vec3& n) {
  float s, c;
  sineAndCosine(radians * 0.5f, s, c);
  return Quat(c, n * s);
}
}  // namespace

Quat angleAxis(float degrees, const Vec3& axis) {
  // Axes are mostly the unit constants, which normalising divides by a root of one: the same bits.
  const Vec3 n = glm::dot(axis, axis) == 1.0f ? axis : normalizedOrZero(axis);
  if (n == Vec3(0.0f)) return identityRotation();
  return radiansAboutUnitAxis(glm::radians(degrees), n);
}

// The product of the three axis rotations, multiplied out on the half-angle sines and cosines: it
// runs every frame for every animated rotation, and the axes need no normalising.
namespace {
Quat halfAngleProduct(float sx, float cx, float sy, float cy, float sz, float cz) {
  const float cxcy = cx * cy, sxsy = sx * sy, cxsy = cx * sy, sxcy = sx * cy;
  return Quat(cxcy * cz + sxsy * sz, sxcy * cz + cxsy * sz, cxsy * cz - sxcy * sz, cxcy * sz - sxsy * cz);
}

// Angles that are not all finite, outside the copies for fused multiply-add: which of two NaNs a
// step passes on depends on the order of its operands, and this is the order such angles always had.
[[gnu::noinline]] Quat fromAnyEuler(const Vec3& degrees) {
  constexpr float kHalfRadians = glm::pi<float>() / 360.0f;
  const float hx = degrees.x * kHalfRadians, hy = degrees.y * kHalfRadians, hz = degrees.z * kHalfRadians;
  float sx, cx, sy, cy, sz, cz;
  sineAndCosine(hx, sx, cx);
  sineAndCosine(hy, sy, cy);
  sineAndCosine(hz, sz, cz);
  const float cxcy = cx * cy, sxsy = sx * sy, cxsy = cx * sy, sxcy = sx * cy;
  return Quat(cxcy * cz + sxsy * sz, sxcy * cz + cxsy * sz, cxsy * cz - sxcy * sz, cxcy * sz - sxsy * cz);
}

bool isFinite(float x) { return (bitsOf(x) & 0x7f800000u) != 0x7f800000u; }
}  // namespace

// The sines and cosines are worked out inline.
BR_FMA_CLONES void fromEuler(Vec3 degrees, Quat& rotation) {
  constexpr float kHalfRadians = glm::pi<float>() / 360.0f;
  const float hx = degrees.x * kHalfRadians, hy = degrees.y * kHalfRadians, hz = degrees.z * kHalfRadians;
  float sx, cx, sy, cy, sz, cz;
  sineCosine::steps(hz, &sz, &cz);
  if (sineCosine::isTiny(hx) && sineCosine::isTiny(hy)) {
    // A turn about z alone: the sines of x and y are their angles and the cosines 1, and the
    // products by 1 are dropped, exact as they are. Any NaN here comes from z alone, the same
    // in every order.
    const float sxsy = hx * hy;
    rotation = Quat(cz + sxsy * sz, hx * cz + hy * sz, hy * cz - hx * sz, sz - sxsy * cz);
    return;
  }
  if (!(isFinite(hx) && isFinite(hy) && isFinite(hz))) {
    rotation = fromAnyEuler(degrees);
    return;
  }
  sineCosine::steps(hx, &sx, &cx);
  sineCosine::steps(hy, &sy, &cy);
  rotation = halfAngleProduct(sx, cx, sy, cy, sz, cz);
}

float normalizeAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 toEuler(const Quat& q) {
  // R = Ry(y) Rx(x) Rz(z); read the angles off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  const float m12 = m[2][1];  // row 1, col 2
  const float sx = -m12;
  float x, y, z;
  if (std::fabs(sx) < 0.9999995f) {
    x = arcSine(glm::clamp(sx, -1.0f, 1.0f));
    y = arcTangent2(m[2][0], m[2][2]);  // m02, m22
    z = arcTangent2(m[0][1], m[1][1]);  // m10, m11
  } else {
    // Gimbal lock: fold the roll into the yaw.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = arcTangent2(-m[0][2], m[0][0]);  // -m20, m00
    z = 0.0f;
  }
  return Vec3(normalizeAngle(glm::degrees(x)), normalizeAngle(glm::degrees(y)), normalizeAngle(glm::degrees(z)));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = normalizedOrZero(forward);
  if (f == Vec3(0.0f)) return identityRotation();
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Up parallel to forward: pick any perpendicular right.
    r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kRight, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = normalizedOrZero(from);
  const Vec3 b = normalizedOrZero(to);
  if (a == Vec3(0.0f) || b == Vec3(0.0f)) return identityRotation();
  const float d = glm::dot(a, b);
  if (d >= 1.0f - 1e-7f) return identityRotation();
  if (d <= -1.0f + 1e-7f) {
    Vec3 axis = glm::cross(kRight, a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
    return radiansAboutUnitAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const Vec3 c = glm::cross(a, b);
  const float s = std::sqrt((1.0f + d) * 2.0f);
  return glm::normalize(Quat(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

}  // namespace engine
