#include "platform/fx/DebugDraw.h"

#include "platform/core/World.h"

namespace engine {

void DebugDraw::beginFrame(World& world) { lines_.beginFrame(world.time().unscaledTime); }

DebugLines& debugDraw() {
  World& world = World::current();
  DebugLines& lines = world.system<DebugDraw>().lines();
  // The system may be new this frame and not have seen the clock yet.
  lines.setClock(world.time().unscaledTime);
  return lines;
}

}  // namespace engine
