#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Engine-wide value types. Left-handed space: x right, y up, z forward.
namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

inline Quat identityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Moves `from` towards `to` by fraction t (t is not clamped).
inline Vec3 lerpUnclamped(const Vec3& from, const Vec3& to, float t) { return from + (to - from) * t; }
inline Vec3 lerp(const Vec3& from, const Vec3& to, float t) { return lerpUnclamped(from, to, glm::clamp(t, 0.0f, 1.0f)); }
inline float clamp01(float v) { return glm::clamp(v, 0.0f, 1.0f); }

// Normalised copy; vectors shorter than 1e-5 become zero instead of blowing up.
inline Vec3 normalizedOrZero(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

}  // namespace engine
