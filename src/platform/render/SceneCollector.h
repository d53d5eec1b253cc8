#pragma once
#include "platform/render/DrawList.h"

namespace engine {

class World;

// Reads the scene into a draw list: the main camera, primitive meshes, particles, lights,
// world-space texts and the UI. Never changes game state; allocates nothing once the list's
// vectors have grown to the scene's size.
class SceneCollector {
 public:
  void collect(World& world, DrawList& out);
};

}  // namespace engine
