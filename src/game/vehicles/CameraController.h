#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector.h"

// Keeps its camera turned towards a target; where the camera stands is the hierarchy's business.
class CameraController : public engine::Component {
  ENGINE_COMPONENT(CameraController, -90)
 public:
  engine::Ref<engine::SceneObject> target;
  // Authored follow settings that the look-at does not use; kept so scenes carrying them load.
  float followSpeed = 0.0f;
  bool isFixedY = false;
  bool isFixedForward = false;

  void onLateFrame() override;

 private:
  engine::Vec3 diff{0.0f};
  float initialY = 0.0f;
  engine::Vec3 initialForward{0.0f};
  engine::Quat initialRotate{0.0f, 0.0f, 0.0f, 0.0f};
};
