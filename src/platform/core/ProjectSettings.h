#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/math/Vector.h"

namespace engine {

inline constexpr int kLayerCount = 32;

// Project-wide settings, filled from content/project.json.
struct ProjectSettings {
  std::string startScene;
  float fixedStep = 0.02f;
  float maximumStep = 1.0f / 3.0f;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::array<std::string, kLayerCount> layerNames{"Default", "", "Ignore Raycast"};
  // Bit b of collisionMasks[a] is set when layers a and b collide (kept symmetric).
  std::array<std::uint32_t, kLayerCount> collisionMasks = allCollide();

  bool layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (collisionMasks[static_cast<std::size_t>(a)] >> b) & 1u;
  }
  void setLayersCollide(int a, int b, bool collide);
  // -1 when no layer has that name.
  int layerByName(const std::string& name) const;

  static std::array<std::uint32_t, kLayerCount> allCollide() {
    std::array<std::uint32_t, kLayerCount> m{};
    m.fill(0xFFFFFFFFu);
    return m;
  }
};

}  // namespace engine
