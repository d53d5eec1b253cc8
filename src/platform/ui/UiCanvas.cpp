/*
 * Announces a canvas to the world's UiSystem on creation; no fields are registered for it.
 */
#include "platform/ui/UiCanvas.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void UiCanvas::onCreate() { world().system<UiSystem>().addCanvas(*this); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::UiCanvas)
