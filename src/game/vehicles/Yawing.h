#pragma once
#include <cstdint>

#include "platform/core/Component.h"

// Rocks its object about the local z axis between -maxAngle and +maxAngle.
class Yawing : public engine::Component {
  ENGINE_COMPONENT(Yawing, 0)
 public:
  float maxAngle = 0.0f;  // degrees either side of 0
  float speed = 1.0f;     // one sweep between the limits takes 2 / speed seconds

  void onStart() override;
  void onFrame() override;

 private:
  void apply();

  float currentAngle = 0.0f;
  std::int32_t direction = 1;
};
