#pragma once

namespace app {

// Distance from the player forward to `distance` along the road, the short way round a loop
// of `loopLength` (none when zero): a car just past the start of a loop is just ahead of a
// player about to finish it.
inline float aheadOf(float distance, float player, float loopLength) {
  float ahead = distance - player;
  if (loopLength != 0.0f) {
    if (ahead < -0.5f * loopLength) ahead += loopLength;
    else if (ahead > 0.5f * loopLength) ahead -= loopLength;
  }
  return ahead;
}

}  // namespace app
