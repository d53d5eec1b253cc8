#pragma once
#include <cstdint>

namespace engine {

// The clock of the frame loop; read by components, written only by the World.
struct Time {
  float deltaTime = 0.0f;     // scaled step of this frame
  float unscaledStep = 0.0f;  // real step, capped by largestStep
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float largestStep = 1.0f / 3.0f;
  double time = 0.0;          // scaled seconds since start
  double unscaledTime = 0.0;  // real seconds since start
  double fixedTime = 0.0;     // scaled time reached by the physics steps
  std::int64_t frameCount = 0;
};

}  // namespace engine
