// Floating labels of the shipped game as they reach the screen: over the scene, facing the
// camera from the first frame they are drawn, never on top of each other and never over the
// player's car or the tutorial's hints, at a phone's shape and at a tall 20:9 one.
#include <gtest/gtest.h>

#include <string>

#include "app/Session.h"
#include "e2e/DrawnOnScreen.h"
#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "game/vehicles/CarBody.h"
#include "game/vehicles/MainCar.h"
#include "platform/render/SceneCollector.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace e2e {
namespace {

std::string text(const engine::Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

struct Screen {
  int width, height;
};

class LabelsOnScreen : public ::testing::TestWithParam<Screen> {};

// The autopilot's drive through the tutorial into normal play, read by the collector after every
// frame.
TEST_P(LabelsOnScreen, FaceTheCameraNeverOverlapAndStartAboveTheCar) {
  gametest::resetProcessState();
  app::Options options;
  options.screenWidth = GetParam().width;
  options.screenHeight = GetParam().height;
  options.input.input = app::kAutopilotSource;
  app::Session session(options);
  engine::SceneCollector collector;
  engine::DrawList list;
  int framesWithLabels = 0, framesWithTwo = 0, firstFrames = 0, combos = 0, hintFrames = 0;
  std::size_t before = 0;
  struct Start {
    float bottom, restsOn;  // its drawn bottom, the top of the older label under it (-1: none)
    int frame;
  };
  std::vector<Start> starts;
  for (int frame = 0; frame < 1300; ++frame) {
    session.step();
    collector.collect(session.world(), list);
    const std::vector<engine::Rect> labels = drawnLabels(list);
    ASSERT_EQ(labels.size(), list.labelStarts.size());
    framesWithLabels += labels.empty() ? 0 : 1;
    framesWithTwo += labels.size() > 1 ? 1 : 0;
    firstFrames += labels.size() > before ? 1 : 0;
    // A new label starts where labels start, or lifted just clear of an older one it would cover.
    for (std::size_t n = std::min(before, labels.size()); n < labels.size(); ++n) {
      float restsOn = -1.0f;
      for (std::size_t older = 0; older < n; ++older)
        if (labels[older].xMin() < labels[n].xMax() && labels[n].xMin() < labels[older].xMax() &&
            labels[older].yMax() <= labels[n].yMin() + 0.5f)
          restsOn = std::max(restsOn, labels[older].yMax());
      starts.push_back({labels[n].yMin(), restsOn, frame});
    }
    before = labels.size();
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
    if (labels.empty()) continue;
    const engine::Rect car = drawnShapes(list, Manager::instance->mainCar->targetCarBody->sceneObject());
    // The tutorial's hints beside the car, as their letters are drawn.
    std::vector<engine::Rect> hints;
    for (const engine::Transform* hint : Manager::instance->tutorialObject->transform().children()) {
      const engine::SceneObject& o = hint->sceneObject();
      if (!o.activeWithParents() || engine::uiAlpha(o) < 0.01f || !o.getComponent<engine::UiText>()) continue;
      if (const auto* rect = o.getComponent<engine::UiRect>()) {
        const engine::Rect glyphs = drawnUiGlyphsIn(list, rect->screenRect());
        if (glyphs.width > 0.0f) hints.push_back(glyphs);
      }
    }
    hintFrames += hints.empty() ? 0 : 1;
    ASSERT_GT(car.height, 0.05f * static_cast<float>(GetParam().height)) << "frame " << frame << ": the car is drawn";
    for (std::size_t a = 0; a < labels.size(); ++a) {
      EXPECT_GT(labels[a].width, 0.03f * static_cast<float>(GetParam().width))
          << "frame " << frame << ": a label of readable size";
      combos += labels[a].height > 0.05f * static_cast<float>(GetParam().height) ? 1 : 0;
      ASSERT_FALSE(overlap(labels[a], car)) << "frame " << frame << ": label " << a << " at " << text(labels[a])
                                            << " covers the car at " << text(car);
      for (const engine::Rect& hint : hints)
        ASSERT_FALSE(overlap(labels[a], hint))
            << "frame " << frame << ": label " << a << " at " << text(labels[a]) << " covers a hint's letters at " << text(hint);
      for (std::size_t b = a + 1; b < labels.size(); ++b)
        ASSERT_FALSE(overlap(labels[a], labels[b])) << "frame " << frame << ": labels " << a << " " << text(labels[a]) << " and "
                                                    << b << " " << text(labels[b]) << " overlap";
    }
  }
  // Where a label starts unlifted: the lowest first frame of all.
  float start = 1e9f;
  for (const Start& st : starts) start = std::min(start, st.bottom);
  const float near = 0.03f * static_cast<float>(GetParam().height);
  int stacked = 0;
  for (const Start& st : starts) {
    const bool atStart = st.bottom < start + near;
    const bool onOlder = st.restsOn >= 0.0f && st.bottom < st.restsOn + near;
    stacked += !atStart && onOlder ? 1 : 0;
    EXPECT_TRUE(atStart || onOlder) << "frame " << st.frame << ": a new label starts " << st.bottom - start
                                    << " px above where labels start, not just above an older one";
  }
  EXPECT_GT(stacked, 3) << "the drive stacks labels";
  EXPECT_GT(firstFrames, 10) << "the drive rams and hits often";
  EXPECT_GT(framesWithLabels, 300);
  EXPECT_GT(framesWithTwo, 5) << "the drive has labels alive together (a hit's '-3sec' and '-5sec')";
  EXPECT_GT(hintFrames, 60) << "labels of the tutorial's rams shown with its hints";
  EXPECT_GT(combos, 20) << "a chain of rams shows its two-line label ('COMBO!' under '+1sec')";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LabelsOnScreen, ::testing::Values(Screen{540, 960}, Screen{1080, 2400}), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
}  // namespace e2e
