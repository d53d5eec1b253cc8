// The frame clock: capped real step, scaled step, totals and the frame count.
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace engine {
namespace {

// One row of the table: raw is handed to every frame, cap goes to largestStep and scale to
// timeScale. The expected values are for one frame.
struct StepCase {
  const char* name;
  float raw, cap, scale;
  float expectedUnscaled, expectedScaled;
};

class FrameStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(FrameStep, IsCappedThenScaled) {
  const StepCase& c = GetParam();
  World world;
  world.time().largestStep = c.cap;
  world.time().timeScale = c.scale;
  // Equal frames make the totals four times one step. For OverCapHalfSpeed, 0.5 is cut to 0.1 and
  // halved to 0.05, so the totals reach 0.4 unscaled and 0.2 scaled. A negative raw step counts as
  // 0 but still adds to frameCount.
  for (int i = 0; i < 4; ++i) world.frame(c.raw);
  const Time& t = world.time();
  EXPECT_FLOAT_EQ(t.unscaledStep, c.expectedUnscaled);
  EXPECT_FLOAT_EQ(t.deltaTime, c.expectedScaled);
  EXPECT_NEAR(t.unscaledTime, 4.0 * c.expectedUnscaled, 1e-6);
  EXPECT_NEAR(t.time, 4.0 * c.expectedScaled, 1e-6);
  EXPECT_EQ(t.frameCount, 4);
}

INSTANTIATE_TEST_SUITE_P(Steps, FrameStep,
                         ::testing::Values(StepCase{"UnderCap", 0.02f, 0.1f, 1.0f, 0.02f, 0.02f},
                                           StepCase{"OverCap", 0.5f, 0.1f, 1.0f, 0.1f, 0.1f},
                                           StepCase{"OverCapHalfSpeed", 0.5f, 0.1f, 0.5f, 0.1f, 0.05f},
                                           StepCase{"Frozen", 0.02f, 0.1f, 0.0f, 0.02f, 0.0f},
                                           StepCase{"DoubleSpeed", 0.02f, 0.1f, 2.0f, 0.02f, 0.04f},
                                           StepCase{"BackwardsClock", -0.3f, 0.1f, 1.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameStep, CapComesFromTheProjectSettings) {
  World world;
  ProjectSettings settings;
  settings.maximumStep = 0.05f;
  settings.fixedStep = 0.01f;
  world.applySettings(settings);
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.01f);
  // A step far over the limit shows that the setting reached the clock: 1.0 is cut to 0.05.
  world.frame(1.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledStep, 0.05f);
  EXPECT_FLOAT_EQ(world.settings().maximumStep, 0.05f);
}

TEST(FrameStep, TheCurrentWorldsClockIsTheOneReadByComponents) {
  World outer;
  outer.frame(0.1f);
  {
    // Constructing a World makes it the current one, and leaving this block gives the place back
    // to outer, whose frame count of 1 is untouched.
    World inner;
    EXPECT_EQ(&World::current(), &inner);
    EXPECT_EQ(time().frameCount, 0);
  }
  EXPECT_EQ(&World::current(), &outer);
  EXPECT_EQ(time().frameCount, 1);
}

}  // namespace
}  // namespace engine
