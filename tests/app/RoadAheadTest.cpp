// How far ahead along the road the autopilot sees a traffic car, on open roads and round loops.
#include "app/RoadAhead.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(RoadAhead, TakesTheShortWayRoundALoopAndNoneOnAnOpenRoad) {
  const struct {
    const char* what;
    float car;
    float player;
    float loopLength;
    float ahead;
  } cases[] = {
      {"open road, ahead", 700.0f, 100.0f, 0.0f, 600.0f},
      {"open road, far behind", 10.0f, 990.0f, 0.0f, -980.0f},
      {"loop, plainly ahead", 300.0f, 100.0f, 1000.0f, 200.0f},
      {"loop, just past the start while the player is about to finish", 10.0f, 990.0f, 1000.0f, 20.0f},
      {"loop, just before the end while the player has just started", 990.0f, 10.0f, 1000.0f, -20.0f},
      {"loop, half a lap ahead stays ahead", 600.0f, 100.0f, 1000.0f, 500.0f},
      {"loop, half a lap behind stays behind", 100.0f, 600.0f, 1000.0f, -500.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(aheadOf(c.car, c.player, c.loopLength), c.ahead) << c.what;
}

}  // namespace
}  // namespace app
