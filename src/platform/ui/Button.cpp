/*
 * Funnels pointer clicks and submits into press(), which runs the scene-wired calls before the
 * code listeners and does nothing while the button cannot be used.
 */
#include "platform/ui/Button.h"

#include "platform/content/ComponentRegistry.h"

namespace engine {

void Button::press() {
  if (!canBeUsed()) return;
  onClick.invoke();
  clicked.raise();
}

void Button::onPointerClick(const PointerEvent&) { press(); }
void Button::onSubmit(const PointerEvent&) { press(); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Button, [](engine::Fields<engine::Button>& f) {
  f.field("interactable", &engine::Button::interactable);
  f.field("onClick", &engine::Button::onClick);
  f.method("press", &engine::Button::press);
})
