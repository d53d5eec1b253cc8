#pragma once
#include <string>

#include "game/input/InputRecord.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class UiText;
}

// Turns the touch state into one event per frame: OnInput while a finger is on the screen,
// OnInputNone while none is. Can write a debug readout of the touch into a text.
class InputController : public engine::Component {
  ENGINE_COMPONENT(InputController, 0)
 public:
  engine::Event<InputRecord> OnInput;
  engine::Event<> OnInputNone;
  bool enabledY = true;
  engine::Ref<engine::UiText> positionInfo;
  std::string rotationInfo;

  void onFrame() override;

 private:
  void writeReadout(const engine::Vec3& tap, const engine::Vec3& drag, float item3, const char* phaseLabel);

  float speed = 1.0f;
  engine::Vec3 tapdown_start_position{0.0f};
};
