#pragma once
#include <cstdint>

#include "game/vehicles/CarLayers.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"

class ObjectText;

// A traffic car: drives its root along the road and, touched by the player's car, pays the
// player a second, spins off sideways and is removed.
class OtherCar3 : public engine::Component {
  ENGINE_COMPONENT(OtherCar3, 0)
 public:
  static constexpr float kCrashCoolDown = 1.0f;
  static constexpr float kRemoveAfter = 2.0f;
  static constexpr float kEffectLifetime = 3.0f;
  static constexpr float kSpinDegreesPerSecond = 360.0f;
  static constexpr float kSlideSpeed = 40.0f;

  engine::Ref<engine::SceneObject> sensorParent;  // moved under the body by the generator
  engine::Ref<engine::SceneObject> targetCarObj;  // the car body
  engine::Ref<engine::PathFollower> follower;
  engine::Ref<ObjectText> objectText;  // hidden; the car never uses it
  float speed = 0.0f;
  float positionX = 0.0f;  // lateral offset from the path, a whole number
  std::int32_t level = 0;  // tier 1..3
  engine::Ref<engine::ParticleEffect> effect;
  bool isThisCarCollided = false;
  std::int32_t groundLayer = CarLayers::ground;
  std::int32_t crashCarLayer = CarLayers::crashCar;
  std::int32_t mainCarLayer = CarLayers::mainCar;
  std::int32_t otherCarLayer = CarLayers::otherCar;
  std::int32_t carSensorLayer = CarLayers::carSensor;
  float crashTimer = -1.0f;  // a crash is accepted only while it is at or below 0
  bool isCrashed = false;

  void onStart() override;
  void onFrame() override;

  void CrashType2(engine::Collider& other);
  engine::Sequence crashRotationAndSideout(engine::Collider& other);

 private:
  void contactBegin(engine::Collider& other);
  void contactEnd(engine::Collider& other);
};
