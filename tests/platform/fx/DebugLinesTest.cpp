/*
 * Checks the recorder of debug lines: lines and rays go in with a colour, a duration and a depth
 * flag, and a read gives them back as from and to points. beginFrame sets the time and drops what
 * has expired, and the matrix in force when a line is drawn decides where it is placed. The tests
 * pass the times in themselves, so expiry does not depend on a real clock.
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
  // A ray takes a direction, not an end point: (0, 1, 2) plus (0, 0, 8) ends at (0, 1, 10).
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

TEST(DebugLines, EntriesShowInTheirFrameAndExpireAfterTheirDuration) {
  struct Case {
    float duration;
    int framesShown;  // at 60 frames per second, counting the frame that drew it
  };
  // A line survives a new frame until its duration has run out. For 0.03 the next frames come
  // 0.0167 and 0.0333 later, so it shows twice; 0.09 covers frames 0 to 5, which makes 6. Even a
  // duration of 0 gives one frame.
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
  // The scale applies first, then the move: (1, 1, 0) becomes (2, 2, 0), then (7, 2, 0).
  lines.setMatrix(glm::scale(glm::translate(Mat4(1.0f), Vec3(5, 0, 0)), Vec3(2.0f)));
  lines.line({0, 0, 0}, {1, 1, 0});
  lines.setMatrix(saved);
  lines.line({0, 0, 0}, {1, 1, 0});
  EXPECT_EQ(lines.lines()[0].from, Vec3(5, 0, 0));
  EXPECT_EQ(lines.lines()[0].to, Vec3(7, 2, 0));
  EXPECT_EQ(lines.lines()[1].to, Vec3(1, 1, 0));
}

// Points are placed when read or when the matrix changes; whatever was read before, and whatever
// expired in between, a read shows each line through the matrix it was drawn with.
TEST(DebugLines, AReadShowsEveryLineThroughItsOwnMatrixWhateverWasReadBefore) {
  const Mat4 doubled = glm::scale(glm::translate(Mat4(1.0f), Vec3(5, 0, 0)), Vec3(2.0f));
  const Mat4 raised = glm::translate(Mat4(1.0f), Vec3(0, 3, 0));
  for (int reads = 0; reads < 8; ++reads) {
    // The three bits of reads switch the three early reads on and off, so the eight rounds cover
    // every combination: 5 reads after the first two lines and after the third, but not right
    // after the new frame.
    const bool readAfterFirst = reads & 1, readAfterFrame = reads & 2, readAfterSecond = reads & 4;
    DebugLines lines;
    lines.beginFrame(1.0);
    lines.setMatrix(doubled);
    lines.line({0, 0, 0}, {1, 1, 0}, {}, 0.0f);  // shows this frame only
    lines.line({1, 0, 0}, {1, 0, 1}, {}, 1.0f);
    if (readAfterFirst) {
      ASSERT_EQ(lines.lines().size(), 2u);
    }
    lines.beginFrame(1.0 + kFrame);  // the one-frame line goes
    if (readAfterFrame) {
      ASSERT_EQ(lines.lines().size(), 1u);
    }
    lines.line({0, 0, 0}, {0, 1, 0}, {}, 1.0f);
    if (readAfterSecond) {
      ASSERT_EQ(lines.lines().size(), 2u);
    }
    lines.setMatrix(raised);
    lines.line({0, 0, 0}, {0, 1, 0}, {}, 1.0f);
    const auto all = lines.lines();
    ASSERT_EQ(all.size(), 3u) << reads;
    EXPECT_EQ(all[0].from, Vec3(7, 0, 0)) << reads;
    EXPECT_EQ(all[0].to, Vec3(7, 0, 2)) << reads;
    EXPECT_EQ(all[1].from, Vec3(5, 0, 0)) << reads;
    EXPECT_EQ(all[1].to, Vec3(5, 2, 0)) << reads;
    EXPECT_EQ(all[2].from, Vec3(0, 3, 0)) << reads;
    EXPECT_EQ(all[2].to, Vec3(0, 4, 0)) << reads;
    // Read again, nothing moves twice.
    EXPECT_EQ(lines.lines()[0].from, Vec3(7, 0, 0)) << reads;
    lines.clear();
    // clear drops the lines but keeps the matrix, so raised still lifts the point by 3.
    lines.line({1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(lines.lines()[0].from, Vec3(1, 4, 1)) << reads;
  }
}

}  // namespace
}  // namespace engine
