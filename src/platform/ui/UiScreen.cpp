#include "platform/ui/UiScreen.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace engine {

float UiScreen::scale() const {
  if (size.x <= 0.0f || size.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  return std::min(size.x / reference.x, size.y / reference.y);
}

UiScreen uiScreen(const World& world) {
  UiScreen screen;
  screen.reference = world.settings().referenceResolution;
  const UiSystem* ui = world.findSystem<UiSystem>();
  screen.size = ui && ui->hasScreenSize() ? ui->screenSize() : screen.reference;
  return screen;
}

}  // namespace engine
