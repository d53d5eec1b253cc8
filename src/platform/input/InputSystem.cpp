/*
 * Each frame stamps one reused touch list with the world's screen size, lets the current source
 * fill it, and hands any size the source changed back to the world.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/World.h"

namespace engine {

InputSystem::InputSystem() : source_(std::make_unique<NoTouchSource>()) {}

void InputSystem::beginFrame(World& world) {
  const Vec2 screen = world.screenSize();
  touches_.screenWidth = static_cast<int>(screen.x);
  touches_.screenHeight = static_cast<int>(screen.y);
  source_->sample(world.time().unscaledTime, touches_);
  if (touches_.screenWidth != static_cast<int>(screen.x) || touches_.screenHeight != static_cast<int>(screen.y))
    world.setScreenSize(Vec2(static_cast<float>(touches_.screenWidth), static_cast<float>(touches_.screenHeight)));
}

void InputSystem::setSource(std::unique_ptr<TouchSource> source) {
  // Null falls back to the empty source, because beginFrame(), source() and finish() rely on
  // source_ being set.
  source_ = source ? std::move(source) : std::make_unique<NoTouchSource>();
}

}  // namespace engine
