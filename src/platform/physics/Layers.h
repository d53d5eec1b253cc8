#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/core/ProjectSettings.h"

// Layer masks for ray casts and contact filtering. The layer names and the collision matrix
// themselves are project settings (content/project.json).
namespace engine {

using LayerMask = std::uint32_t;
using CollisionMatrix = std::array<std::uint32_t, kLayerCount>;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr std::string_view kIgnoreRaycastLayerName = "Ignore Raycast";

inline constexpr bool isLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
// The bit of a layer; 0 for a number outside 0..31.
inline constexpr LayerMask layerBit(int layer) { return isLayer(layer) ? LayerMask{1} << layer : 0; }

// Mask of the named layers; names no layer has add nothing.
inline LayerMask layerMaskOf(const ProjectSettings& settings, std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  for (std::string_view n : names) mask |= layerBit(settings.layerByName(std::string(n)));
  return mask;
}

}  // namespace engine
