#pragma once
#include <mutex>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

// Relays the trigger contacts of its object as events, with the other collider as argument.
// It knows nothing of layers or cars: the listeners filter.
class CarBody : public engine::Component {
  ENGINE_COMPONENT(CarBody, 0)
 public:
  // Raised on contact begin and again on every physics step while the contact lasts.
  engine::Event<engine::Collider&> OnCarCollisionEnter;
  engine::Event<engine::Collider&> OnCarCollisionExit;
  // Held while the state changes and the event is raised; re-entrant so a listener that causes
  // another callback of this relay does not deadlock.
  std::recursive_mutex collisionLock;
  // The collider of the latest begin or continue; emptied when any contact ends.
  engine::Ref<engine::Collider> lastCollisionCollider;

  void onTriggerBegin(engine::Collider& other) override { contact(other); }
  void onTriggerContinue(engine::Collider& other) override { contact(other); }
  void onTriggerEnd(engine::Collider& other) override;

 private:
  void contact(engine::Collider& other);
};
