#pragma once
#include <mutex>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

// A forward sensor: latches the first collider that enters its volume and keeps the latch only
// while that collider stays on a short ray ahead of the car. Its listeners come from scene data.
class CarSensor : public engine::Component {
  ENGINE_COMPONENT(CarSensor, 0)
 public:
  static constexpr float kRayLength = 8.0f;

  engine::Event<> OnCarCollisionEnter;  // the latch was taken
  engine::Event<> OnCarCollisionExit;   // the latch was released
  std::recursive_mutex collisionLock;
  bool isCollision = false;
  engine::Ref<engine::Collider> lastCollisionCollider;  // set exactly while latched

  void onCreate() override;
  void onFrame() override;
  void onTriggerBegin(engine::Collider& other) override { contact(other); }
  void onTriggerContinue(engine::Collider& other) override { contact(other); }
  void onTriggerEnd(engine::Collider& other) override;

 private:
  void contact(engine::Collider& other);
  void release();
};
