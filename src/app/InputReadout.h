#pragma once
#include <optional>

#include "platform/core/Ref.h"
#include "platform/core/System.h"

class InputController;
namespace engine {
class SceneObject;
class UiText;
class World;
}  // namespace engine

namespace app {

// Shows or hides the play scene's input readout: the text the InputController writes the touch
// into. The scene's own readout text is used when it names one; otherwise a small overlay at the
// top of the screen is made for it. While hidden the controller has no text to write, so it
// builds no strings. The player's choice holds across scene reloads.
class InputReadout : public engine::System {
 public:
  // Flips the readout of the world's InputController; false when the scene has none.
  bool toggle(engine::World& world);
  bool shown() const { return shown_.value_or(false); }

  void sceneLoaded(engine::World& world) override;

 private:
  InputController* findController(engine::World& world);
  engine::UiText& readoutText(engine::World& world);
  void apply(engine::World& world, InputController& controller, bool show);

  std::optional<bool> shown_;  // empty until the player first asks
  engine::Ref<InputController> controller_;
  engine::Ref<engine::UiText> authored_;  // the scene's readout text, if it names one
  engine::Ref<engine::UiText> overlay_;   // the one made here otherwise
};

}  // namespace app
