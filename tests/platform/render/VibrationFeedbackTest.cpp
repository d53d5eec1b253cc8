#include "platform/render/VibrationFeedback.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(VibrationFeedback, RunsAsLongAsTheMotorThenFades) {
  struct Case {
    std::int64_t ms;
    double visibleUntil;  // the motor's time, or the shortest visible time
  };
  for (const Case c : {Case{60, VibrationFeedback::kShortestSeconds}, Case{150, 0.15}, Case{720, 0.72}}) {
    VibrationFeedback f;
    EXPECT_EQ(f.strength(10.0), 0.0f) << "nothing before any vibration";
    f.vibrate(c.ms, 10.0);
    EXPECT_EQ(f.strength(10.0), 1.0f) << c.ms;
    EXPECT_EQ(f.strength(10.0 + c.visibleUntil - 0.001), 1.0f) << c.ms;
    const float fading = f.strength(10.0 + c.visibleUntil + VibrationFeedback::kFadeSeconds * 0.5);
    EXPECT_NEAR(fading, 0.5f, 1e-3f) << c.ms;
    EXPECT_EQ(f.strength(10.0 + c.visibleUntil + VibrationFeedback::kFadeSeconds + 0.001), 0.0f) << c.ms;
  }
}

TEST(VibrationFeedback, AVibrationDuringAnotherLengthensIt) {
  VibrationFeedback f;
  f.vibrate(360, 1.0);
  f.vibrate(60, 1.1);  // ends before the first one: changes nothing
  EXPECT_EQ(f.strength(1.35), 1.0f);
  f.vibrate(360, 1.3);
  EXPECT_EQ(f.strength(1.6), 1.0f) << "the second one runs to 1.66";
  EXPECT_EQ(f.strength(1.66 + VibrationFeedback::kFadeSeconds + 0.01), 0.0f);
}

TEST(VibrationFeedback, EdgesGlowAndThePictureShakesOnlyWhileItRuns) {
  DrawList list;
  list.screenSize = {540, 960};
  QuadVertex hud;
  list.ui.assign(6, hud);
  VibrationFeedback f;
  f.apply(list, 0.5);
  EXPECT_EQ(list.flash, 0.0f);
  EXPECT_EQ(list.shake, Vec2(0.0f));
  EXPECT_EQ(list.ui.size(), 6u) << "nothing added when still";

  f.vibrate(150, 1.0);
  f.apply(list, 1.05);
  EXPECT_EQ(list.flash, 1.0f);
  EXPECT_GT(glm::length(list.shake), 0.0f);
  EXPECT_LE(glm::length(list.shake), 0.02f * 540.0f);
  ASSERT_EQ(list.ui.size(), 6u + 4u * 6u) << "four edge bands after the HUD, so drawn over it";
  float outerAlpha = 0.0f, innerAlpha = 1.0f;
  for (std::size_t i = 6; i < list.ui.size(); ++i) {
    const Vec3 p = list.ui[i].position;
    const bool onEdge = p.x == 0.0f || p.y == 0.0f || p.x == 540.0f || p.y == 960.0f;
    (onEdge ? outerAlpha : innerAlpha) = list.ui[i].color.a;
    EXPECT_LT(list.ui[i].uv.x, 0.0f) << "solid";
  }
  EXPECT_GT(outerAlpha, 0.5f);
  EXPECT_EQ(innerAlpha, 0.0f) << "the glow fades towards the middle";
}

}  // namespace
}  // namespace engine
