#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace engine {
class SceneObject;
}

// Finds the scene object under a new touch and hands it to an action hook. The hook does
// nothing: the game is driven by the input controller, not by touched objects.
class InputManager : public engine::Component {
  ENGINE_COMPONENT(InputManager, 0)
 public:
  // Declared for a single instance that nothing assigns.
  static InputManager* Instance() { return s_Instance.get(); }

  void onFrame() override;

  // Casts from the main camera through a screen point (pixels) against every layer but
  // "Ignore Raycast", with no distance limit.
  void ProcessInput(const engine::Vec3& screenPosition);
  // Receives the object under the touch.
  virtual void ExecuteAction(engine::SceneObject& touchedObject);

 private:
  static engine::Ref<InputManager> s_Instance;
};
