// The UI's placement is kept between frames and made again when what it was made for changes:
// the screen's size, or a canvas that was not there. Checked on what is drawn (the draw list's UI
// triangles) and on what a component reads of the UI in its per-frame step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestScene.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneCollector.h"
#include "platform/ui/UiImage.h"

namespace engine {
namespace {

using test::RectSetup;
using test::UiScene;

// Reads where a UI object is in its per-frame step, after the frame's input step.
class PlacementProbe : public Component {
  ENGINE_COMPONENT(PlacementProbe, 0)
 public:
  const Transform* watched = nullptr;
  Vec3 seen{0.0f};
  void onFrame() override { seen = watched->position(); }
};

// The bounding box of the draw list's UI triangles in one colour.
struct Drawn {
  bool found = false;
  Vec2 lo{1e9f}, hi{-1e9f};
};
Drawn drawnIn(World& world, const Color& color) {
  SceneCollector collector;
  DrawList list;
  collector.collect(world, list);
  Drawn d;
  for (const QuadVertex& v : list.ui) {
    if (v.color.r != color.r || v.color.g != color.g || v.color.b != color.b) continue;
    d.found = true;
    d.lo = glm::min(d.lo, Vec2(v.position));
    d.hi = glm::max(d.hi, Vec2(v.position));
  }
  return d;
}

const Color kCornerColor{0.9f, 0.2f, 0.1f, 1.0f};
// 100 units square in the canvas's top right corner.
const RectSetup kTopRight{{1, 1}, {1, 1}, {1, 1}, {0, 0, 0}, {100, 100}};

TEST(UiPlacementKeys, ANewScreenSizePlacesTheUiBeforeTheFramesStepsAndDrawsItThere) {
  UiScene scene(1080, 1920);
  SceneObject& corner = scene.add("Corner", kTopRight);
  corner.addComponent<UiImage>().color = kCornerColor;
  PlacementProbe& probe = scene.world.createObject("Probe").addComponent<PlacementProbe>();
  probe.watched = &corner.transform();
  scene.world.frame(1.0f / 60.0f);
  scene.world.frame(1.0f / 60.0f);  // placed at the end of the last frame: kept

  for (const Vec2 screen : {Vec2{540, 960}, Vec2{1920, 1080}, Vec2{1440, 3200}, Vec2{1080, 1920}}) {
    scene.world.setScreenSize(screen);
    scene.world.frame(1.0f / 60.0f);
    EXPECT_NEAR(probe.seen.x, screen.x, 0.01f) << screen.x << " x " << screen.y << ": read in the frame's step";
    EXPECT_NEAR(probe.seen.y, screen.y, 0.01f) << screen.x << " x " << screen.y;
    const Drawn d = drawnIn(scene.world, kCornerColor);
    ASSERT_TRUE(d.found);
    const float side = 100.0f * std::min(screen.x / 1080.0f, screen.y / 1920.0f);
    EXPECT_NEAR(d.hi.x, screen.x, 0.01f) << screen.x << " x " << screen.y << ": drawn in the new corner";
    EXPECT_NEAR(d.hi.y, screen.y, 0.01f);
    EXPECT_NEAR(d.hi.x - d.lo.x, side, 0.01f) << "at the new screen's scale";
    EXPECT_NEAR(d.hi.y - d.lo.y, side, 0.01f);
  }
}

// A canvas on an inactive object is created when the object first shows (a panel that opens
// later): the hierarchy has not changed since the UI last looked, yet the canvas is new.
TEST(UiPlacementKeys, ACanvasCreatedLaterOrAddedToAnObjectAlreadyThereIsPlacedAndDrawn) {
  UiScene scene(1080, 1920);
  SceneObject& later = scene.world.createObject("Later");
  later.setActive(false);
  later.addComponent<UiRect>();
  later.addComponent<UiCanvas>();
  SceneObject& picture = scene.world.createObject("Picture", &later.transform());
  UiRect& rect = picture.addComponent<UiRect>();
  rect.anchorLowerLeft = rect.anchorUpperRight = rect.pivot = Vec2(1.0f);
  rect.sizeBeyondAnchors = Vec2(100.0f);
  picture.addComponent<UiImage>().color = kCornerColor;
  scene.world.frame(1.0f / 60.0f);
  scene.world.frame(1.0f / 60.0f);
  EXPECT_FALSE(drawnIn(scene.world, kCornerColor).found) << "hidden";

  later.setActive(true);
  scene.world.frame(1.0f / 60.0f);
  const Drawn d = drawnIn(scene.world, kCornerColor);
  ASSERT_TRUE(d.found) << "the new canvas's picture is drawn";
  EXPECT_NEAR(d.hi.x, 1080.0f, 0.01f);
  EXPECT_NEAR(d.hi.y, 1920.0f, 0.01f);
  EXPECT_NEAR(d.hi.x - d.lo.x, 100.0f, 0.01f);
  EXPECT_NEAR(picture.transform().position().x, 1080.0f, 0.01f) << "its Transform placed too";

  // A second canvas on another object already there, while the first stays.
  SceneObject& more = scene.world.createObject("More");
  SceneObject& second = scene.world.createObject("Second", &more.transform());
  UiRect& secondRect = second.addComponent<UiRect>();
  secondRect.anchorLowerLeft = secondRect.anchorUpperRight = secondRect.pivot = Vec2(0.0f);
  secondRect.sizeBeyondAnchors = Vec2(50.0f);
  const Color secondColor{0.1f, 0.8f, 0.3f, 1.0f};
  second.addComponent<UiImage>().color = secondColor;
  scene.world.frame(1.0f / 60.0f);
  more.addComponent<UiRect>();
  more.addComponent<UiCanvas>();
  scene.world.frame(1.0f / 60.0f);
  const Drawn s = drawnIn(scene.world, secondColor);
  ASSERT_TRUE(s.found);
  EXPECT_NEAR(s.lo.x, 0.0f, 0.01f);
  EXPECT_NEAR(s.lo.y, 0.0f, 0.01f);
  EXPECT_NEAR(s.hi.x, 50.0f, 0.01f);
  EXPECT_TRUE(drawnIn(scene.world, kCornerColor).found);
}

}  // namespace
}  // namespace engine
