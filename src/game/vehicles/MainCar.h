#pragma once
#include "platform/core/Component.h"

// The player's car. The play controller reads its two timers every frame; the car's contact
// handling, labels and wobble build on this class.
class MainCar : public engine::Component {
  ENGINE_COMPONENT(MainCar, -80)
 public:
  float collisioningTime = 0.0f;  // contact timer; steering is frozen while it is above 0
  float speeddownTime = 0.0f;     // slow-down timer; the speed floor waits while it is above 0
};
