#pragma once
#include "platform/core/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/text/WorldText.h"

// A floating label above a car: two world-space texts that keep facing the way the camera
// faces and, unless switched off, rise. Its owner writes the texts and decides its lifetime.
class ObjectText : public engine::Component {
  ENGINE_COMPONENT(ObjectText, 0)
 public:
  static constexpr float kRiseSpeed = 5.0f;  // local units per second

  engine::Ref<engine::Camera> targetCamera;  // set by the owner right after cloning
  engine::Ref<engine::WorldText> targetText1;
  engine::Ref<engine::WorldText> targetText2;  // inactive in the template
  bool isEnableEffect = true;

  void onCreate() override;
  void onFrame() override;
};
