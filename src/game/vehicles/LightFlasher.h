#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/fx/Light.h"

// Alternates two groups of lights like a warning beacon; it has no place in the garage.
class LightFlasher : public engine::Component {
  ENGINE_COMPONENT(LightFlasher, 0)
 public:
  float t1 = 0.0f;  // dark wait before the first group lights up, every cycle
  float t2 = 0.0f;  // time the first group stays lit
  engine::Ref<engine::Light> l1a;
  engine::Ref<engine::Light> l1b;
  engine::Ref<engine::Light> l1c;
  engine::Ref<engine::Light> l2;
  float strength1 = 0.0f;
  float strength2 = 0.0f;

  void onStart() override;

 private:
  engine::Sequence flash();
  void light(float first, float second);
};
