#pragma once
#include <map>
#include <string>

#include "platform/content/ContentWorld.h"
#include "platform/core/Random.h"

namespace gametest {

inline constexpr float kFrame = 1.0f / 60.0f;

// A world running game content given as text, with the random source seeded the same way
// every time.
struct TestScene : engine::test::ContentWorld {
  explicit TestScene(const std::map<std::string, std::string>& scenes, const std::map<std::string, std::string>& templates = {})
      : ContentWorld(scenes, templates) {
    engine::Random::seed(7);
  }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
};

// Signed angle in degrees, -180..180, of a reading in 0..360.
inline float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace gametest
