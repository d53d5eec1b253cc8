#pragma once
#include "platform/content/ActionList.h"
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

// A selectable control that reports clicks (and submits) while interactable: first the calls
// wired in scene data (onClick), then the listeners code added to `clicked`.
class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
  ENGINE_COMPONENT(Button, 0)

 public:
  ActionList onClick;
  Event<> clicked;

  // Clicks the button as a pointer would; nothing happens unless it can be used.
  void press();

  void onPointerClick(const PointerEvent& event) override;
  void onSubmit(const PointerEvent& event) override;
};

}  // namespace engine
