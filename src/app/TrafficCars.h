#pragma once
#include "game/play/Manager.h"
#include "game/traffic/OtherCar3.h"
#include "game/traffic/OtherCarGenerator.h"
#include "platform/core/SceneObject.h"

namespace app {

// Calls f(OtherCar3&) for every traffic car on the road (rammed ones included) until it is
// destroyed: the car roots hang under the generator's centre point. Read every frame by the
// autopilot and the trace, so it compares component types instead of casting.
template <class F>
void forEachTrafficCar(const Manager& m, F&& f) {
  const OtherCarGenerator* generator = m.otherCarGenerator.get();
  if (!generator || !generator->generateCenterPoint) return;
  for (engine::Transform* child : generator->generateCenterPoint->transform().children()) {
    engine::SceneObject& root = child->sceneObject();
    if (root.destroyRequested()) continue;
    for (const auto& c : root.components())
      if (&c->type() == &OtherCar3::staticType()) {
        f(static_cast<OtherCar3&>(*c));
        break;
      }
  }
}

}  // namespace app
