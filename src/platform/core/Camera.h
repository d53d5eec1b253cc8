#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector.h"

namespace engine {

// A perspective camera looking along its object's forward (+z) axis. Screen points are in
// pixels with the origin at the bottom left; the screen is the world's screen size.
class Camera : public Component {
  ENGINE_COMPONENT(Camera, 0)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color backgroundColor{0.45f, 0.68f, 0.92f, 1.0f};
  bool isMain = true;

  // A world torn down without deactivation steps must not leave its cameras behind.
  ~Camera() override;

  // The first active main camera, in activation order; nullptr when there is none.
  static Camera* main();

  float aspect() const;
  Mat4 viewMatrix() const;        // world to camera space (+z ahead)
  Mat4 projectionMatrix() const;  // camera space to clip space (OpenGL depth range)
  Ray screenPointToRay(const Vec3& screenPoint) const;
  // z of the screen point is the distance ahead of the camera.
  Vec3 screenToWorldPoint(const Vec3& screenPoint) const;
  // z of the result is the distance ahead of the camera.
  Vec3 worldToScreenPoint(const Vec3& worldPoint) const;

  void onActivate() override;
  void onDeactivate() override;

 private:
  Vec3 cameraSpaceDirection(const Vec3& screenPoint) const;
};

}  // namespace engine
