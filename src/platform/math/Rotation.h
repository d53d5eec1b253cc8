#pragma once
#include "platform/math/Vector.h"

// Rotation helpers. Euler angles (x, y, z) in degrees compose as R = Ry * Rx * Rz:
// z is applied first, then x, then y.
namespace engine {

Quat angleAxis(float degrees, const Vec3& axis);
// The rotation Ry * Rx * Rz of the three angles, a unit quaternion. The angles come by value, in
// registers: animated rotations hand them on as soon as they are worked out.
void fromEuler(Vec3 degrees, Quat& rotation);
inline Quat fromEuler(Vec3 degrees) {
  Quat q;
  fromEuler(degrees, q);
  return q;
}
inline Quat fromEuler(float x, float y, float z) { return fromEuler(Vec3(x, y, z)); }
// Reads the angles back, each normalised to [0, 360).
Vec3 toEuler(const Quat& q);
// Rotation whose forward (z) axis points along `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Shortest rotation that turns direction `from` onto direction `to`.
Quat fromToRotation(const Vec3& from, const Vec3& to);
// Wraps an angle in degrees into [0, 360).
float normalizeAngle(float degrees);

}  // namespace engine
