#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

// A control the player can use. While not interactable it still catches pointers (it does not
// let them through to what lies below) but does not react to them.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  ENGINE_COMPONENT(Selectable, 0)

 public:
  bool interactable = true;

  // Held down by the pointer right now (for the pressed look).
  bool isPressed() const { return pressed_; }
  // Interactable, and its component active and enabled.
  bool canBeUsed() const { return interactable && isActiveAndEnabled(); }

  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onDeactivate() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
