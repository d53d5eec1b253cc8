#pragma once
#include "platform/core/Component.h"

// Marks a car's front collider object in the scene; it has no state and no behaviour.
class CarFront : public engine::Component {
  ENGINE_COMPONENT(CarFront, 0)
};
