/*
 * Keeps the held-down state: a press counts only if the control can be used at that moment, and
 * pointer up clears it.
 */
#include "platform/ui/Selectable.h"

#include "platform/content/ComponentRegistry.h"

namespace engine {

void Selectable::onPointerDown(const PointerEvent&) { pressed_ = canBeUsed(); }
void Selectable::onPointerUp(const PointerEvent&) { pressed_ = false; }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Selectable, [](engine::Fields<engine::Selectable>& f) {
  f.field("interactable", &engine::Selectable::interactable);
})
