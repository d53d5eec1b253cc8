/*
 * Loads small scenes from JSON, has SceneCollector turn the world into a DrawList and checks the
 * numbers in that list; nothing is drawn. Scenes with texts run one world frame before collecting,
 * while poses, cameras and lights are collected without one. Several tests change the world and
 * collect again into the same DrawList, so collect has to replace what the earlier call left
 * there. Expected values are worked out from the scene by hand, or taken from Camera and
 * forEachUiQuad on the same world.
 */
#include "platform/render/SceneCollector.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "RenderTestScene.h"
#include "platform/core/Camera.h"
#include "platform/fx/Light.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/shape/PrimitiveMesh.h"
#include "platform/ui/UiDrawing.h"

namespace engine {
namespace {

using test::RenderScene;

// One bare object without enclosing brackets, so a test can append more objects after a comma.
constexpr const char* kCamera = R"({"name": "Camera", "position": [0, 5, -20], "rotation": [10, 0, 0],
  "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": [0.2, 0.3, 0.9, 1]}]})";

// Takes a point of the unit cube, whose sides lie at -0.5 and 0.5, into the world. The w of 1
// makes the matrix's translation count.
Vec3 corner(const MeshInstance& m, Vec3 unit) { return Vec3(m.model * Vec4(unit, 1.0f)); }

TEST(SceneCollector, EachShapeIsOneBatchOfInstancesWithTheObjectsPose) {
  RenderScene scene(std::string(kCamera) + R"(,
    {"name": "Car", "position": [3, 0, 10], "rotation": [0, 90, 0], "components": [
      {"type": "PrimitiveMesh", "shape": "Box", "center": [0, 1, 0], "size": [2, 1, 4], "color": [1, 0, 0, 1]}],
     "children": [
      {"name": "Wheel", "components": [{"type": "PrimitiveMesh", "shape": "Cylinder", "size": [1, 0.5, 1]}]},
      {"name": "Wheel2", "components": [{"type": "PrimitiveMesh", "shape": "Cylinder", "size": [1, 0.5, 1]}]},
      {"name": "Off", "active": false, "components": [{"type": "PrimitiveMesh", "shape": "Sphere"}]}]},
    {"name": "Ball", "components": [{"type": "PrimitiveMesh", "shape": "Sphere", "size": [2, 2, 2]},
                                    {"type": "PrimitiveMesh", "shape": "Box", "enabled": false}]})");
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);

  // Fatal on a wrong count, because element 0 is read below.
  ASSERT_EQ(list.instances(PrimitiveShape::box).size(), 1u) << "the disabled box is left out";
  EXPECT_EQ(list.instances(PrimitiveShape::cylinder).size(), 2u);
  EXPECT_EQ(list.instances(PrimitiveShape::sphere).size(), 1u) << "the inactive sphere is left out";

  // The unit cube's corners land on the box's corners in the world: the car faces +x, so its
  // local z (length 4) runs along world x.
  const MeshInstance& box = list.instances(PrimitiveShape::box)[0];
  EXPECT_EQ(box.color, (Color{1, 0, 0, 1}));
  // The turn about y leaves the offset (0, 1, 0) as it is, so the centre is (3, 0, 10) + (0, 1,
  // 0).
  const Vec3 centre = corner(box, Vec3(0.0f));
  EXPECT_NEAR(glm::length(centre - Vec3(3, 1, 10)), 0.0f, 1e-4f);
  // Half of length 4 is 2, turned from local z to world +x: 3 + 2 = 5.
  const Vec3 front = corner(box, {0, 0, 0.5f});
  EXPECT_NEAR(glm::length(front - Vec3(5, 1, 10)), 0.0f, 1e-4f);
  // Half of width 2 is 1. The same turn takes local x to world -z, so 10 - 1 = 9; a rotation with
  // the wrong sign would give 11.
  const Vec3 side = corner(box, {0.5f, 0, 0});
  EXPECT_NEAR(glm::length(side - Vec3(3, 1, 9)), 0.0f, 1e-4f);
}

// The batch count must depend on the kinds of things in view, not on how many objects there are.
TEST(SceneCollector, ManyObjectsStillMakeOneDrawCallPerKindOfThing) {
  std::string objects = kCamera;
  for (int i = 0; i < 40; ++i)
    objects +=
        R"(, {"name": "Car)" + std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(i * 12) + R"(], "components": [
      {"type": "PrimitiveMesh", "shape": "Box"}, {"type": "PrimitiveMesh", "shape": "Cylinder"}]})";
  // The rider finds the path through the id "road", not through the object's name.
  objects += R"(, {"id": "road", "name": "Road", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 500]]}]},
    {"name": "Rider", "components": [{"type": "PathFollower", "path": "@road"}]},
    {"name": "Label", "components": [{"type": "WorldText", "text": "+1sec"}]},
    {"name": "Hud", "components": [{"type": "UiRect"}, {"type": "UiCanvas"}], "children": [
      {"name": "Time", "components": [{"type": "UiRect"}, {"type": "UiImage"}, {"type": "UiText", "text": "30:00"}]}]})";
  RenderScene scene(objects);
  // Without this frame the world text and the UI text would not be built yet.
  scene.world.frame(1.0f / 60.0f);
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  EXPECT_EQ(list.instances(PrimitiveShape::box).size(), 40u);
  EXPECT_EQ(list.instances(PrimitiveShape::cylinder).size(), 40u);
  EXPECT_LE(list.roadRanges.size(), 4u) << "the road in a few runs of its cuts";
  // The road counts once here even when it is split into several ranges, and the UI image and UI
  // text share one batch.
  EXPECT_EQ(list.batchCount(), 5u) << "boxes, cylinders, world texts, the UI and the road";

  // Collecting into the used list also shows that the old instances, road and world text are
  // dropped; leftovers would keep the count above 1.
  scene.root("Camera").setActive(false);
  collector.collect(scene.world, list);
  EXPECT_EQ(list.batchCount(), 1u) << "without a camera only the UI is drawn";
}

TEST(SceneCollector, CameraGivesTheMatricesAndTheSky) {
  RenderScene scene(kCamera);
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  const Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(list.hasCamera);
  EXPECT_EQ(list.sky, (Color{0.2f, 0.3f, 0.9f, 1}));
  EXPECT_NEAR(glm::length(list.cameraPosition - Vec3(0, 5, -20)), 0.0f, 1e-5f);
  // The size RenderScene gives when the test passes none; the pixel sums below rely on it.
  EXPECT_EQ(list.screenSize, Vec2(1080, 1920));

  // A point the camera sees lands where the camera says it does on the screen.
  for (const Vec3 p : {Vec3(0, 5, 10), Vec3(4, -2, 30), Vec3(-8, 3, 60)}) {
    // The same point goes through the list's matrices by hand and through the camera's own method,
    // so the two cannot drift apart unnoticed.
    const Vec4 clip = list.projection * list.view * Vec4(p, 1.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 screen = camera->worldToScreenPoint(p);
    // Maps -1..1 to pixels: an x of 0 lands at 540. In y, +1 maps to 1920, so screen y grows
    // upwards.
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * 1080.0f, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * 1920.0f, screen.y, 0.05f);
    // Depth runs from -1 to 1, as in OpenGL clip space, and points in view lie strictly inside.
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }

  // The list still says hasCamera from the first collect, so this call has to reset it.
  scene.root("Camera").setActive(false);
  collector.collect(scene.world, list);
  EXPECT_FALSE(list.hasCamera) << "no camera, nothing 3D";
}

TEST(SceneCollector, WorldTextGlyphsAreTwoTrianglesEachInWorldSpace) {
  RenderScene scene(std::string(kCamera) + R"(,
    {"name": "Banner", "position": [0, 10, 50], "components": [
      {"type": "WorldText", "text": "GO GO", "fontSize": 4, "color": [1, 1, 0, 1], "horizontalAlignment": "center"}]})");
  scene.world.frame(1.0f / 60.0f);  // texts are built in their late step
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  ASSERT_EQ(list.worldText.size(), 4u * 6u) << "four visible glyphs; the space has none";
  // Steps by whole quads, six vertices at a time.
  for (std::size_t q = 0; q < list.worldText.size(); q += 6) {
    const QuadVertex* v = &list.worldText[q];
    // A quad's corners come in the order 0, 1, 2, 0, 2, 3, so vertices 0 and 3 are the same
    // corner, and so are 2 and 4.
    EXPECT_EQ(v[0].position, v[3].position) << "the triangles share the quad's diagonal";
    EXPECT_EQ(v[2].position, v[4].position);
    // A negative u marks a solid quad, so a glyph must not have one.
    EXPECT_GE(v[0].uv.x, 0.0f) << "glyphs sample the atlas";
    EXPECT_EQ(v[0].color, (Color{1, 1, 0, 1}));
    EXPECT_EQ(v[0].page, 0.0f);
    for (int k = 0; k < 6; ++k) {
      EXPECT_NEAR(v[k].position.z, 50.0f, 1e-4f) << "the text lies in its object's x-y plane";
      // A loose bound of one font size around the object's height; the exact line placement is not
      // fixed here.
      EXPECT_NEAR(v[k].position.y, 10.0f, 4.0f);
    }
  }
  EXPECT_LT(list.worldText.front().position.x, 0.0f) << "centred: the first glyph is left of the object";
  EXPECT_GT(list.worldText.back().position.x, 0.0f);
}

TEST(SceneCollector, UiQuadsKeepTheUiDrawingOrderAsTriangles) {
  RenderScene scene(R"({"name": "Canvas", "components": [{"type": "UiRect"}, {"type": "UiCanvas"}], "children": [
      {"name": "Header", "components": [
        {"type": "UiRect", "anchorLowerLeft": [0, 1], "anchorUpperRight": [1, 1], "pivot": [0.5, 1], "sizeBeyondAnchors": [0, 200]},
        {"type": "UiImage", "color": [0, 0, 0, 0.5]}],
       "children": [{"name": "Level", "components": [
        {"type": "UiRect", "anchorLowerLeft": [0, 0], "anchorUpperRight": [1, 1]},
        {"type": "UiText", "text": "LEVEL1", "fontSize": 60, "color": [1, 1, 1, 1]}]}]},
      {"name": "Panel", "components": [{"type": "UiRect", "sizeBeyondAnchors": [400, 300]}, {"type": "UiImage", "color": [1, 0, 0, 1]}]}]})",
                    {540.0f, 960.0f});
  scene.world.frame(1.0f / 60.0f);
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  EXPECT_FALSE(list.hasCamera);
  EXPECT_EQ(list.screenSize, Vec2(540, 960));

  // The reference order comes from the UI drawing code itself, walked over the same world, so this
  // test checks only the conversion to triangles.
  std::vector<UiQuad> expected;
  forEachUiQuad(scene.world, [&](const UiQuad& q) { expected.push_back(q); });
  ASSERT_EQ(expected.size(), 8u) << "header, six glyphs, panel";
  ASSERT_EQ(list.ui.size(), expected.size() * 6);
  for (std::size_t q = 0; q < expected.size(); ++q) {
    const QuadVertex* v = &list.ui[q * 6];
    const UiQuad& e = expected[q];
    // Maps each of the six vertices to one of the four corners; vertex 4, for example, is corner
    // 2.
    const std::size_t corners[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(Vec2(v[k].position), e.corners[corners[k]]) << "quad " << q;
      EXPECT_EQ(v[k].color, e.color);
      if (e.glyph) {
        EXPECT_EQ(v[k].uv, e.uvs[corners[k]]);
      } else {
        EXPECT_LT(v[k].uv.x, 0.0f) << "solid quads sample nothing";
      }
    }
  }
  EXPECT_EQ(list.ui.back().color, (Color{1, 0, 0, 1})) << "the panel, later in the hierarchy, is drawn last";
  // The header spans the top of the screen.
  EXPECT_NEAR(list.ui[1].position.y, 960.0f, 0.01f);
  // Quad 0 is the header, so its vertices 1 and 2 are corners 1 and 2, one at the top edge and one
  // at the right.
  EXPECT_NEAR(list.ui[2].position.x, 540.0f, 0.01f);
}

TEST(SceneCollector, LightsInViewAreKeptNearestFirstAndFollowTheirIntensity) {
  std::string objects = kCamera;
  const auto light = [](const std::string& name, float z, float intensity) {
    return R"(, {"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "Light", "color": [1, 0, 0, 1], "intensity": )" + std::to_string(intensity) +
           R"(, "range": 10}]})";
  };
  // Places L0 to L11 at z 20, 30 and so on up to 130, more lights than the list may hold. The
  // eight nearest end at z 90.
  for (int i = 0; i < 12; ++i) objects += light("L" + std::to_string(i), 20.0f + 10.0f * static_cast<float>(i), 2.0f);
  // Each of these must be left out for its own reason. Dark, at z 25, would be the second nearest
  // if only distance counted.
  objects += light("Behind", -100.0f, 2.0f) + light("InTheFog", 900.0f, 2.0f) + light("Dark", 25.0f, 0.0f);
  RenderScene scene(objects);
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  ASSERT_EQ(list.lights.size(), kMaxLights);
  for (const PointLightInfo& l : list.lights) {
    EXPECT_GE(l.position.z, 20.0f) << "nothing behind the camera";
    EXPECT_LT(l.position.z, 100.0f) << "the nearest eight of the twelve in view";
    EXPECT_GT(l.intensity, 0.0f) << "an unlit light adds nothing";
  }

  // A flasher switches intensities; every frame shows the current ones.
  Light& first = *scene.root("L0").getComponent<Light>();
  // Finds a light by its z; the exact comparison works because whole numbers this small are exact
  // in a float. A result of -1 means no such light, which no kept light can return since their
  // intensities are above 0.
  const auto at = [&](float z) {
    for (const PointLightInfo& l : list.lights)
      if (l.position.z == z) return l.intensity;
    return -1.0f;
  };
  first.intensity = 0.0f;
  // No frame runs between the change and this call, so collect has to read the component's present
  // intensity.
  collector.collect(scene.world, list);
  EXPECT_EQ(at(20.0f), -1.0f);
  first.intensity = 5.0f;
  collector.collect(scene.world, list);
  EXPECT_EQ(at(20.0f), 5.0f);
}

}  // namespace
}  // namespace engine
