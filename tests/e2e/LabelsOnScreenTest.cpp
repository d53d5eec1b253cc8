// Floating labels of the shipped game as the renderer gets them: over the scene, facing the
// camera from the first frame they are drawn, and never on top of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Session.h"
#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "platform/render/SceneCollector.h"
#include "platform/text/WorldText.h"

namespace {

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The autopilot's drive, headless at a phone's size, read by the collector after every frame.
TEST(LabelsOnScreen, FaceTheCameraFromTheirFirstFrameAndNeverOverlap) {
  gametest::resetProcessState();
  app::Options options;
  options.screenWidth = 540;
  options.screenHeight = 960;
  options.input.input = app::kAutopilotSource;
  app::Session session(options);
  engine::SceneCollector collector;
  engine::DrawList list;
  int framesWithLabels = 0, framesWithTwo = 0, firstFrames = 0;
  std::size_t before = 0;
  for (int frame = 0; frame < 1300; ++frame) {
    session.step();
    collector.collect(session.world(), list);
    const std::size_t labels = list.labelBoxes.size();
    framesWithLabels += labels > 0 ? 1 : 0;
    framesWithTwo += labels > 1 ? 1 : 0;
    firstFrames += labels > before ? 1 : 0;
    before = labels;
    // Every glyph an upright rectangle on screen: the label's plane is the screen's.
    ASSERT_EQ(list.labels.size() % 6, 0u);
    for (std::size_t q = 0; q < list.labels.size(); q += 6) {
      const engine::Vec3 bl = list.labels[q].position, tl = list.labels[q + 1].position, tr = list.labels[q + 2].position,
                         br = list.labels[q + 5].position;
      ASSERT_NEAR(bl.x, tl.x, 0.05f) << "frame " << frame << ": a glyph's left edge leans";
      ASSERT_NEAR(tr.x, br.x, 0.05f) << "frame " << frame;
      ASSERT_NEAR(bl.y, br.y, 0.05f) << "frame " << frame << ": a glyph's bottom edge leans";
      ASSERT_NEAR(tl.y, tr.y, 0.05f) << "frame " << frame;
    }
    for (std::size_t a = 0; a < labels; ++a) {
      const engine::Rect& box = list.labelBoxes[a];
      EXPECT_GT(box.width, 10.0f) << "frame " << frame << ": a label of readable size";
      for (std::size_t b = a + 1; b < labels; ++b)
        ASSERT_FALSE(overlap(box, list.labelBoxes[b])) << "frame " << frame << ": labels " << a << " and " << b << " overlap";
    }
  }
  // Labels are drawn apart from the scene's other texts: the arch's banner stays a world text.
  EXPECT_GT(firstFrames, 10) << "the drive rams and hits often";
  EXPECT_GT(framesWithLabels, 300);
  EXPECT_GT(framesWithTwo, 5) << "the drive has labels alive together (a hit's '-3sec' and '-5sec')";
}

}  // namespace
