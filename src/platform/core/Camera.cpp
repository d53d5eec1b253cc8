/*
 * Keeps the list of active cameras, which main() searches, and converts between world space,
 * camera space and screen pixels. The screen conversions share one model: a pixel becomes a
 * direction of depth 1, which is scaled by a distance and rotated into the world.
 * worldToScreenPoint reverses those steps.
 */
#include "platform/core/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Trig.h"

namespace engine {
namespace {
std::vector<Camera*>& activeCameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

Camera* Camera::main() {
  for (Camera* c : activeCameras())
    if (c->isMain) return c;
  return nullptr;
}

// Runs Camera's own version even in a derived object; a camera already off the list is simply not
// found.
Camera::~Camera() { onDeactivate(); }

void Camera::onActivate() { activeCameras().push_back(this); }
void Camera::onDeactivate() {
  auto& list = activeCameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float Camera::aspect() const {
  const Vec2 s = world().screenSize();
  return s.y > 0.0f ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  Mat4 m = glm::mat4_cast(glm::inverse(t.rotation()));
  // The translation applies first, then the inverse rotation; the object's scale plays no part.
  m = m * glm::translate(Mat4(1.0f), -t.position());
  return m;
}

Mat4 Camera::projectionMatrix() const {
  // Left-handed camera space: +z is ahead.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Vec3 Camera::cameraSpaceDirection(const Vec3& screenPoint) const {
  const Vec2 s = world().screenSize();
  // Pixels map to -1..1 across the screen: x 600 of 800 gives 0.5.
  const float nx = s.x > 0 ? 2.0f * screenPoint.x / s.x - 1.0f : 0.0f;
  const float ny = s.y > 0 ? 2.0f * screenPoint.y / s.y - 1.0f : 0.0f;
  const float tanHalf = tangent(glm::radians(fieldOfView) * 0.5f);
  return Vec3(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
}

Ray Camera::screenPointToRay(const Vec3& screenPoint) const {
  const Vec3 d = cameraSpaceDirection(screenPoint);
  const Transform& t = transform();
  Ray r;
  r.direction = glm::normalize(t.rotation() * d);
  // d has z 1 before normalizing, so this puts the origin on the near plane.
  r.origin = t.position() + t.rotation() * (d * nearClip);
  return r;
}

Vec3 Camera::screenToWorldPoint(const Vec3& screenPoint) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * (cameraSpaceDirection(screenPoint) * screenPoint.z);
}

Vec3 Camera::worldToScreenPoint(const Vec3& worldPoint) const {
  const Transform& t = transform();
  const Vec3 c = glm::inverse(t.rotation()) * (worldPoint - t.position());
  const Vec2 s = world().screenSize();
  // Too close to the camera's plane to divide by z. Points behind pass, with negative z and with x
  // and y mirrored about the centre.
  if (std::fabs(c.z) < 1e-6f) return Vec3(0.0f, 0.0f, c.z);
  const float tanHalf = tangent(glm::radians(fieldOfView) * 0.5f);
  const float nx = c.x / (c.z * tanHalf * aspect());
  const float ny = c.y / (c.z * tanHalf);
  return Vec3((nx + 1.0f) * 0.5f * s.x, (ny + 1.0f) * 0.5f * s.y, c.z);
}

}  // namespace engine
