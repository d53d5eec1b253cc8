#pragma once
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace engine::test {

// A local-to-world matrix as a transform builds one: rotation, a scale per axis (negative
// mirrors), then the position.
inline Mat4 placement(const Vec3& euler, const Vec3& scale, const Vec3& position) {
  Mat4 m = glm::mat4_cast(fromEuler(euler));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace engine::test
