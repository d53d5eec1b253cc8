/*
 * Checks the line list on its own, with the time passed in by hand. beginFrame() sets the current
 * time and drops expired entries; line() and ray() then add entries stamped with that time, their
 * points already put through the drawing matrix. A ray is stored as a line from its origin to
 * origin plus direction.
 */
#include "platform/fx/DebugLines.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(DebugLines, RecordsLinesAndRaysWithTheirLook) {
  DebugLines lines;
  lines.beginFrame(1.0);
  lines.line({0, 0, 0}, {1, 2, 3}, {1, 0, 0, 1}, 0.5f, true);
  lines.ray({0, 1, 2}, {0, 0, 8}, {1, 0, 1, 1}, 0.01f, false);
  ASSERT_EQ(lines.lines().size(), 2u);
  const DebugLine& ray = lines.lines()[1];
  EXPECT_EQ(ray.from, Vec3(0, 1, 2));
  EXPECT_EQ(ray.to, Vec3(0, 1, 10));
  EXPECT_EQ(ray.color, (Color{1, 0, 1, 1}));
  EXPECT_FLOAT_EQ(ray.duration, 0.01f);
  EXPECT_FALSE(ray.depthTest);
  EXPECT_TRUE(lines.lines()[0].depthTest);
}

// An entry shows in the frame that drew it, even with duration 0, and then as long as its time has
// not run out. With 0.03 it is still there after 0.0167 s and gone after 0.0333 s, so it shows in
// 2 frames.
TEST(DebugLines, EntriesShowInTheirFrameAndExpireAfterTheirDuration) {
  struct Case {
    float duration;
    int framesShown;  // at 60 frames per second, counting the frame that drew it
  };
  for (const Case c : {Case{0.0f, 1}, Case{0.01f, 1}, Case{0.03f, 2}, Case{0.09f, 6}}) {
    DebugLines lines;
    double now = 10.0;
    lines.beginFrame(now);
    lines.line({0, 0, 0}, {1, 0, 0}, {}, c.duration);
    int shown = 0;
    while (!lines.lines().empty() && shown < 100) {
      ++shown;
      now += kFrame;
      lines.beginFrame(now);
    }
    EXPECT_EQ(shown, c.framesShown) << "duration " << c.duration;
  }
}

TEST(DebugLines, ALineDrawnEveryFrameDoesNotPileUpWhileTheGameIsPaused) {
  DebugLines lines;
  double now = 0.0;
  for (int frame = 0; frame < 600; ++frame) {
    now += kFrame;  // real time runs on whatever the time scale
    lines.beginFrame(now);
    lines.ray({0, 0, 0}, {0, 0, 8}, {1, 0, 1, 1}, 0.01f, false);
  }
  EXPECT_EQ(lines.lines().size(), 1u);
}

TEST(DebugLines, PointsGoThroughTheDrawingMatrix) {
  DebugLines lines;
  const Mat4 saved = lines.matrix();
  // The scale applies before the translation: (1, 1, 0) is doubled to (2, 2, 0) and moved to (7,
  // 2, 0).
  lines.setMatrix(glm::scale(glm::translate(Mat4(1.0f), Vec3(5, 0, 0)), Vec3(2.0f)));
  lines.line({0, 0, 0}, {1, 1, 0});
  // The matrix acts when a line is recorded, so restoring it leaves the first line where it was.
  lines.setMatrix(saved);
  lines.line({0, 0, 0}, {1, 1, 0});
  EXPECT_EQ(lines.lines()[0].from, Vec3(5, 0, 0));
  EXPECT_EQ(lines.lines()[0].to, Vec3(7, 2, 0));
  EXPECT_EQ(lines.lines()[1].to, Vec3(1, 1, 0));
}

}  // namespace
}  // namespace engine
