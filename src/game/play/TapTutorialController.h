#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// The tap overlay of the tutorial: shown when the component is created; it goes away with its
// scene object or the scene.
class TapTutorialController : public engine::Component {
  ENGINE_COMPONENT(TapTutorialController, 0)
 public:
  engine::Ref<engine::SceneObject> tutorial;

  void onCreate() override;

 private:
  void hideTutorial();
};
