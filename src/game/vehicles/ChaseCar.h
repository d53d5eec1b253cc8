#pragma once
#include "game/vehicles/CarBody.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/path/PathFollower.h"

class MainCar;

// The pursuer: keeps pace behind the player on its own follower and costs five seconds when
// it catches up, then holds back for a second.
class ChaseCar : public engine::Component {
  ENGINE_COMPONENT(ChaseCar, 0)
 public:
  static constexpr float kCatchPenaltySeconds = 5.0f;
  static constexpr float kGuardSeconds = 1.0f;
  static constexpr float kGuardedSpeedFactor = 0.8f;
  static constexpr float kSpeedFloor = 80.0f;
  static constexpr float kSpeedResponse = 5.0f;
  static constexpr float kLateralBand = 0.4f;  // of the player's lateral limit

  engine::Ref<MainCar> targetMainCar;
  engine::Ref<engine::PathFollower> myselfFollower;
  engine::Ref<CarBody> targetCarBody;

  void onStart() override;
  void onFrame() override;

  float guardSeconds() const { return mainCarCollidedGuardSeconds; }

 private:
  void caught();

  float mainCarCollidedGuardSeconds = 0.0f;
};
