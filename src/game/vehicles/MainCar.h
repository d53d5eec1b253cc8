#pragma once
#include <cstdint>
#include <string>

#include "game/vehicles/CarBody.h"
#include "game/vehicles/CarLayers.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/math/Color.h"

// The player's car: turns the contacts of its body and front relays into the cost of being hit
// by traffic, and floats labels and wobbles the body for the other cars too.
class MainCar : public engine::Component {
  ENGINE_COMPONENT(MainCar, -80)
 public:
  static constexpr float kBodyContactSeconds = 0.1f;
  static constexpr float kFrontHitSeconds = 0.05f;
  static constexpr float kSlowDownSeconds = 2.0f;
  static constexpr float kHitPenaltySeconds = 3.0f;

  engine::Ref<engine::SceneObject> cameraParent;
  engine::Ref<CarBody> targetCarFront;
  engine::Ref<CarBody> targetCarBody;  // also where labels and bursts go, and what the wobble rolls
  engine::Ref<engine::ParticleEffect> damageEffect1;
  engine::Ref<engine::ParticleEffect> damageEffect2;  // authored; nothing uses it

  // Read by the play controller every frame; -1 when idle.
  float collisioningTime = 0.0f;  // above 0: front contacts ignored, steering frozen
  float speeddownTime = 0.0f;     // above 0: the speed is not lifted back to its floor
  float showTextTime = 0.0f;      // authored; nothing uses it

  MainCar();

  void onStart() override;
  void onFrame() override;

  // A frontal hit by the traffic car whose collider is `other`.
  void damage(engine::Collider& other);
  // Floats a label above the car body for `dulation` seconds; with useText2, its second line
  // shows during a chain of more than two rams.
  void ShowText(const std::string& text, const engine::Color& color, float dulation, bool useText2);
  // The wobble: rolls the body to +angle and -angle buffetingNum times, intervalSeconds apart,
  // then back to 0. Returned unstarted; the caller runs it on a component of its choice.
  engine::Sequence Buffeting(std::int32_t buffetingNum, float angle, float intervalSeconds);

 private:
  void bodyContact(engine::Collider& other);
  void frontContact(engine::Collider& other);

  std::int32_t groundLayer = 0;
  std::int32_t crashCarLayer;
  std::int32_t mainCarLayer;
  std::int32_t otherCarLayer;
  std::int32_t chaseCarLayer;
  std::int32_t carSensorLayer;
};
