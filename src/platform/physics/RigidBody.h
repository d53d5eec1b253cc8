#pragma once
#include "platform/core/Component.h"

namespace engine {

enum class ContactTesting { discrete, continuous, continuousDynamic, continuousSpeculative };

// Marks its object and everything below it as a body for trigger contacts (a pair needs one).
// No dynamics are simulated: gravity, kinematics and the detection mode are kept as set.
class RigidBody : public Component {
  ENGINE_COMPONENT(RigidBody, 0)
 public:
  bool fallsUnderGravity = true;
  bool movesOnlyWhenPlaced = false;
  ContactTesting contactTesting = ContactTesting::discrete;

  void onCreate() override;
  void onDestroy() override;
};

}  // namespace engine
