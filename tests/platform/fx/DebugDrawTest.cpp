/*
 * Checks debug drawing through a running world. Lines go to the current world's list, and each
 * frame of that world drops the ones whose duration has passed in real time, so a time scale of
 * zero does not keep them alive. A component that draws in its per-frame step therefore replaces
 * its line instead of stacking it.
 */
#include "platform/fx/DebugDraw.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Draws the sensor's forward ray every frame, as the car sensor does.
class RayDrawer : public Component {
  ENGINE_COMPONENT(RayDrawer, 0)

 public:
  // The duration of 0.01 is shorter than a frame of about 0.0167, so the ray is gone before the
  // next one is drawn.
  void onFrame() override { debugDraw().ray(transform().position(), transform().forward() * 8.0f, {1, 0, 1, 1}, 0.01f, false); }
};

TEST(DebugDraw, ARayDrawnEveryFrameIsOneEntryEvenWhileThePauseLasts) {
  World world;
  SceneObject& sensor = world.createObject("Sensor");
  sensor.transform().setPosition({0, 1, 2});
  sensor.addComponent<RayDrawer>();
  for (int i = 0; i < 10; ++i) world.frame(kFrame);
  world.time().timeScale = 0.0f;
  for (int i = 0; i < 10; ++i) world.frame(kFrame);
  ASSERT_EQ(debugDraw().lines().size(), 1u);
  const DebugLine& ray = debugDraw().lines()[0];
  EXPECT_EQ(ray.from, Vec3(0, 1, 2));
  EXPECT_EQ(ray.to, Vec3(0, 1, 10));
  EXPECT_FALSE(ray.depthTest);
}

TEST(DebugDraw, LinesLastTheirDurationOfRealTime) {
  World world;
  world.frame(kFrame);
  debugDraw().line({0, 0, 0}, {1, 0, 0}, {}, 0.5f);
  int frames = 0;
  // The bound of 100 turns a line that stays for ever into a failure instead of a hang.
  while (!debugDraw().lines().empty() && frames < 100) {
    world.frame(kFrame);
    ++frames;
  }
  // Half a second at 60 frames per second.
  EXPECT_EQ(frames, 30);
}

TEST(DebugDraw, EachWorldHasItsOwnLines) {
  World first;
  first.frame(kFrame);
  debugDraw().line({0, 0, 0}, {1, 0, 0}, {}, 10.0f);
  {
    World second;
    EXPECT_TRUE(debugDraw().lines().empty());
  }
  EXPECT_EQ(debugDraw().lines().size(), 1u);
}

}  // namespace
}  // namespace engine
