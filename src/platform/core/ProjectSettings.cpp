/*
 * Edits the layer collision masks in pairs and looks layers up by name.
 */
#include "platform/core/ProjectSettings.h"

namespace engine {

// Clearing (2, 5) drops bit 5 of mask 2 and bit 2 of mask 5, which keeps the masks symmetric.
void ProjectSettings::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
  auto set = [collide](std::uint32_t& mask, int bit) {
    if (collide) mask |= (1u << bit);
    else mask &= ~(1u << bit);
  };
  set(collisionMasks[static_cast<std::size_t>(a)], b);
  set(collisionMasks[static_cast<std::size_t>(b)], a);
}

int ProjectSettings::layerByName(const std::string& name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

}  // namespace engine
