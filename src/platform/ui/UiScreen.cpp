/*
 * Reads the screen size and the reference resolution from the world and derives the one factor
 * that fits the layout into the screen.
 */
#include "platform/ui/UiScreen.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

float UiScreen::scale() const {
  if (size.x <= 0.0f || size.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  // A 1080 x 2400 screen against a 1080 x 1920 reference gives min(1, 1.25) = 1.
  return std::min(size.x / reference.x, size.y / reference.y);
}

UiScreen uiScreen(const World& world) {
  UiScreen screen;
  screen.size = world.screenSize();
  screen.reference = world.settings().referenceResolution;
  return screen;
}

}  // namespace engine
