/*
 * Answers touch queries by looking up the current world's input system on each call, so a change
 * of world takes effect at once. The three touch accessors go through touchList(), which falls
 * back to one shared empty list.
 */
#include "platform/input/Input.h"

#include <stdexcept>
#include <string>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace engine {

namespace {
const InputSystem* currentSystem() { return World::hasCurrent() ? World::current().findSystem<InputSystem>() : nullptr; }
}  // namespace

const TouchList& Input::touchList() {
  // Static because the function returns a reference, which must outlive the call.
  static const TouchList kEmpty;
  const InputSystem* system = currentSystem();
  return system ? system->touches() : kEmpty;
}

int Input::touchCount() { return touchList().count(); }

const Touch& Input::touch(int index) {
  const TouchList& list = touchList();
  if (index < 0 || index >= list.count())
    throw std::out_of_range("touch index " + std::to_string(index) + " outside the " + std::to_string(list.count()) +
                            " touches of this frame");
  return list[index];
}

std::span<const Touch> Input::touches() { return touchList().touches(); }

// The input system keeps the world's screen and the touch list's the same.
int Input::screenWidth() {
  // A default list supplies the fallback, which keeps it equal to TouchList's own default size.
  return World::hasCurrent() ? static_cast<int>(World::current().screenSize().x) : TouchList{}.screenWidth;
}

int Input::screenHeight() {
  return World::hasCurrent() ? static_cast<int>(World::current().screenSize().y) : TouchList{}.screenHeight;
}

}  // namespace engine
