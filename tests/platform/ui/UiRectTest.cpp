#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/UiScreen.h"

namespace engine {
namespace {

using test::RectSetup;
using test::UiScene;

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  constexpr float eps = 0.01f;
  EXPECT_NEAR(actual.x, expected.x, eps) << what;
  EXPECT_NEAR(actual.y, expected.y, eps) << what;
  EXPECT_NEAR(actual.width, expected.width, eps) << what;
  EXPECT_NEAR(actual.height, expected.height, eps) << what;
}

struct ScreenCase {
  const char* name;
  Vec2 screen;
  float scale;
  Vec2 canvas;
};

// The scale is the smaller of width / 1080 and height / 1920, and the canvas is the screen divided
// by it. The tablet has 1536 / 1080 = 1.42 and 2048 / 1920 = 1.07, so 1.07 wins and the canvas
// becomes 1440 x 1920: the spare room shows up as extra width. An empty screen must give scale 1,
// not 0, which keeps the division defined.
TEST(UiScreen, ScalesByTheSmallerRatioSoTheReferenceLayoutFitsWhole) {
  const ScreenCase cases[] = {
      {"reference", {1080, 1920}, 1.0f, {1080, 1920}},
      {"taller phone", {1440, 3200}, 4.0f / 3.0f, {1080, 2400}},
      {"tablet", {1536, 2048}, 2048.0f / 1920.0f, {1440, 1920}},
      {"landscape window", {1920, 1080}, 0.5625f, {3413.333f, 1920}},
      {"no screen yet", {0, 0}, 1.0f, {0, 0}},
  };
  for (const auto& c : cases) {
    UiScreen s;
    s.size = c.screen;
    EXPECT_NEAR(s.scale(), c.scale, 1e-5f) << c.name;
    EXPECT_NEAR(s.canvasSize().x, c.canvas.x, 0.01f) << c.name;
    EXPECT_NEAR(s.canvasSize().y, c.canvas.y, 0.01f) << c.name;
  }
}

struct RectCase {
  const char* name;
  RectSetup setup;
  Vec3 localScale;
  Rect onReference;  // 1080 x 1920, one pixel per unit
  Rect onTallPhone;  // 1440 x 3200: 4/3 pixels per unit, the canvas 1080 x 2400 units
};

const RectCase kRectCases[] = {
    {"stretched over the screen",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0, 0}, {0, 0}},
     {1, 1, 1},
     {0, 0, 1080, 1920},
     {0, 0, 1440, 3200}},
    {"fixed size at the centre",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {200, 100}},
     {1, 1, 1},
     {440, 910, 200, 100},
     {586.667f, 1533.333f, 266.667f, 133.333f}},
    {"top-left corner, pivot top-left, offset",
     {{0, 1}, {0, 1}, {0, 1}, {20, -40, 0}, {300, 120}},
     {1, 1, 1},
     {20, 1760, 300, 120},
     {26.667f, 2986.667f, 400, 160}},
    {"along the bottom with side margins",
     {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30, 0}, {-40, 150}},
     {1, 1, 1},
     {20, 30, 1040, 150},
     {26.667f, 40, 1386.667f, 200}},
    {"scaled about its pivot",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0, 0}, {100, 100}},
     {2, 1, 1},
     {540, 960, 200, 100},
     {720, 1600, 266.667f, 133.333f}},
};

TEST(UiRect, ScreenRectangleFollowsAnchorsPivotAndSizeOnTwoScreens) {
  for (const auto& c : kRectCases) {
    for (const bool tall : {false, true}) {
      UiScene scene(tall ? 1440 : 1080, tall ? 3200 : 1920);
      SceneObject& o = scene.add("Element", c.setup);
      // Scale applies about the pivot and only to the screen rectangle: with the pivot at the left
      // edge, doubling x keeps 540 and widens 100 to 200.
      o.transform().setLocalScale(c.localScale);
      const std::string what = std::string(c.name) + (tall ? " (tall phone)" : " (reference)");
      expectRect(o.getComponent<UiRect>()->screenRect(), tall ? c.onTallPhone : c.onReference, what);
    }
  }
}

// On the reference screen the panel spans x 440 to 840 and y 810 to 1110. Its left half is 200
// wide, less 20 is 180, centred on x 540, so the child starts at 450. The child's own box is the
// same on both screens because it is in units around its pivot, before any screen scale.
TEST(UiRect, NestedRectanglesPlaceInsideTheirParent) {
  const RectSetup panel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0, 0}, {400, 300}};
  const RectSetup leftHalf{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0, 0}, {-20, -20}};
  struct {
    Vec2 screen;
    Rect child;
  } cases[] = {{{1080, 1920}, {450, 820, 180, 280}}, {{1440, 3200}, {600, 1413.333f, 240, 373.333f}}};
  for (const auto& c : cases) {
    UiScene scene(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    SceneObject& parent = scene.add("Panel", panel);
    UiRect& child = *scene.add("Left", leftHalf, &parent).getComponent<UiRect>();
    expectRect(child.screenRect(), c.child, "child on " + std::to_string(c.screen.x));
    expectRect(child.rect(), {-90, -140, 180, 280}, "own box in reference units");
  }
}

TEST(UiRect, TheUiSystemPutsScreenUiTransformsInScreenPixels) {
  UiScene scene(1440, 3200);
  SceneObject& panel = scene.add("Panel", {{0, 1}, {0, 1}, {0, 1}, {20, -40, 5}, {300, 120}});
  SceneObject& inner = scene.add("Inner", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0, 0}, {10, 10}}, &panel);
  EXPECT_TRUE(panel.getComponent<UiRect>()->anchored());
  EXPECT_FALSE(scene.canvas.getComponent<UiRect>()->anchored());
  // Transforms are written during the frame, so the positions below need one to have run.
  scene.world.frame(1.0f / 60.0f);
  EXPECT_EQ(panel.transform().localPosition(), Vec3(-520, 1160, 5)) << "the pivot relative to the canvas pivot";
  const Vec3 p = inner.transform().position();
  // Inner is anchored to the panel's bottom right corner: 20 + 300 across, and 40 + 120 down from
  // the canvas top at 2400. World positions are in pixels, hence the 4/3, while the local position
  // above stays in canvas units.
  EXPECT_NEAR(p.x, (20 + 300) * 4.0f / 3.0f, 0.01f);
  EXPECT_NEAR(p.y, (2400 - 40 - 120) * 4.0f / 3.0f, 0.01f);
}

TEST(UiRect, AFreeStandingRectIsABoxInLocalUnitsAroundItsPivot) {
  World world;
  SceneObject& label = world.createObject("Label");
  label.transform().setLocalPosition({3, 4, 5});
  UiRect& rect = label.addComponent<UiRect>();
  rect.sizeBeyondAnchors = {4, 1};
  rect.pivot = {0.25f, 0.5f};
  rect.offsetFromAnchors = {7, 7, 7};
  expectRect(rect.rect(), {-1, -0.5f, 4, 1}, "text box");
  EXPECT_FALSE(rect.anchored());
  EXPECT_FALSE(rect.placement().onScreen);
  EXPECT_EQ(rect.screenRect(), Rect{});
  EXPECT_FALSE(rect.containsScreenPoint({0, 0}));
  UiSystem::placeUi(world);
  EXPECT_EQ(label.transform().localPosition(), Vec3(3, 4, 5)) << "a world-space object keeps its own position";
}

// The box alone is the box of the full placement, and follows its parent: another parent, a
// parent rectangle that goes, a canvas added to a root.
TEST(UiRect, TheBoxFollowsThePlacementAndTheHierarchy) {
  UiScene scene;
  SceneObject& panel = scene.add("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {400, 300}});
  SceneObject& other = scene.add("Other", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0, 0}, {-80, -60}});
  SceneObject& child = scene.add("Child", {{0, 0}, {0.5f, 1}, {0.25f, 0.5f}, {5, 5, 0}, {-20, -20}}, &panel);
  UiRect& rect = *child.getComponent<UiRect>();
  for (const auto& c : kRectCases) {
    SceneObject& o = scene.add(c.name, c.setup);
    expectRect(o.getComponent<UiRect>()->rect(), o.getComponent<UiRect>()->placement().rect, c.name);
  }
  expectRect(rect.rect(), rect.placement().rect, "nested");
  expectRect(rect.rect(), {-45, -140, 180, 280}, "half the panel less the margins");
  child.transform().setParent(&other.transform(), false);
  expectRect(rect.rect(), {-120, -920, 480, 1840}, "half of the other parent less the margins");
  scene.world.destroy(*other.getComponent<UiRect>());
  scene.world.frame(1.0f / 60.0f);
  expectRect(rect.rect(), {5, 10, -20, -20}, "a parent without a rectangle leaves a free-standing box");
  SceneObject& root = scene.world.createObject("Root");
  UiRect& rootRect = root.addComponent<UiRect>();
  rootRect.sizeBeyondAnchors = {10, 10};
  expectRect(rootRect.rect(), {-5, -5, 10, 10}, "free-standing root");
  root.addComponent<UiCanvas>();
  expectRect(rootRect.rect(), {-540, -960, 1080, 1920}, "a canvas covers the screen");
  expectRect(rootRect.rect(), rootRect.placement().rect, "canvas");
}

TEST(UiRect, ContainmentFollowsRotation) {
  UiScene scene;
  SceneObject& bar = scene.add("Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {400, 20}});
  UiRect& rect = *bar.getComponent<UiRect>();
  EXPECT_TRUE(rect.containsScreenPoint({540 + 150, 960}));
  EXPECT_FALSE(rect.containsScreenPoint({540, 960 + 150}));
  bar.transform().setLocalAngles({0, 0, 90});
  EXPECT_FALSE(rect.containsScreenPoint({540 + 150, 960}));
  EXPECT_TRUE(rect.containsScreenPoint({540, 960 + 150}));
  bar.transform().setLocalScale({0, 1, 1});
  EXPECT_FALSE(rect.containsScreenPoint({540, 960})) << "a rect scaled to nothing contains nothing";
}

}  // namespace
}  // namespace engine
