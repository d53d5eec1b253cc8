/*
 * Compares the path component with a spline built by hand from the same points, and watches
 * buildCount() to see which changes make it build again. The points are local to the object, so
 * its pose is as much an input as they are. A change is picked up at the next frame, while a path
 * that has had no frame builds itself when asked. The last two tests read paths and followers from
 * scene text and check the fields and the errors.
 */
#include "platform/path/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "PathFixture.h"
#include "platform/content/ContentLibrary.h"
#include "platform/math/Rotation.h"
#include "platform/path/PathFollower.h"

namespace engine {
namespace {

const std::vector<Vec3> kCurve = {{0, 0, 0}, {10, 0, 30}, {40, 0, 40}, {60, 0, 80}};

using PathTest = test::PathFixture;

TEST_F(PathTest, PointsAreInTheObjectsSpace) {
  Spline local;
  local.build(kCurve, false);
  Path& path = makePath(kCurve, false);
  Transform& t = path.transform();
  t.setPosition({5, 2, -7});
  t.setRotation(fromEuler(0, 90, 0));
  // An even scale stretches the whole curve alike, so a fraction names the same spot on both
  // splines; an uneven one would shift it.
  t.setLocalScale(Vec3(2.0f));
  path.rebuild();

  EXPECT_NEAR(path.length(), 2.0f * local.length(), 1e-3f * local.length());
  for (float f : {0.0f, 0.3f, 0.75f, 1.0f}) {
    const PathSample expected = local.sampleAtFraction(f);
    const PathSample world = path.sampleAtFraction(f);
    EXPECT_NEAR(glm::length(world.position - t.transformPoint(expected.position)), 0.0f, 2e-3f) << f;
    EXPECT_GT(glm::dot(world.direction, t.transformDirection(expected.direction)), 0.9999f) << f;
    EXPECT_GT(glm::dot(world.up, t.transformDirection(expected.up)), 0.9999f) << f;
  }
  EXPECT_FLOAT_EQ(path.length(0.25f, 0.75f), 0.5f * path.length());
}

TEST_F(PathTest, ChangesAreRebuiltOnTheNextFrame) {
  Path& path = makePath(kCurve, false);
  world.frame(1.0f / 60);
  const std::uint64_t built = path.buildCount();
  const float length = path.length();

  world.frame(1.0f / 60);
  EXPECT_EQ(path.buildCount(), built) << "nothing changed";

  path.points.push_back({60, 0, 120});
  world.frame(1.0f / 60);
  EXPECT_EQ(path.buildCount(), built + 1);
  // The new point lies 40 past the old end; one unit is left for the change in shape of the old
  // last stretch.
  EXPECT_GT(path.length(), length + 39.0f);

  path.closed = true;
  world.frame(1.0f / 60);
  EXPECT_EQ(path.buildCount(), built + 2);
  EXPECT_TRUE(path.spline().closed());

  path.transform().setPosition({0, 0, 100});
  world.frame(1.0f / 60);
  EXPECT_EQ(path.buildCount(), built + 3);
  EXPECT_NEAR(path.positionAtFraction(0.0f).z, 100.0f, 1e-4f);
}

// A change is a change of value: edits in place and the smallest moves rebuild, a zero that only
// changes sign does not, and a NaN never equals itself, so a path holding one rebuilds each frame.
TEST_F(PathTest, EditsInPlaceAreRebuiltAndOnlyThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas that capture nothing, so the NaN is handed in as
    // an argument.
    void (*edit)(Path&, float nan);
    // Two frames tell a change noticed once (1) from one that keeps counting as new (2).
    int rebuildsOverTwoFrames;
  };
  const Case cases[] = {
      {"a coordinate moved by a hair", [](Path& p, float) { p.points[2].x = std::nextafter(p.points[2].x, 100.0f); }, 1},
      {"the last point moved", [](Path& p, float) { p.points.back().y += 1.0f; }, 1},
      {"the points swapped", [](Path& p, float) { std::swap(p.points[1], p.points[2]); }, 1},
      {"the pose moved by a hair",
       [](Path& p, float) {
         // The smallest float above zero: an exact comparison sees it, one with a tolerance would
         // not.
         p.transform().setPosition({0, std::nextafter(0.0f, 1.0f), 0});
       },
       1},
      {"a zero turned negative", [](Path& p, float) { p.points[0].y = -0.0f; }, 0},
      {"nothing", [](Path&, float) {}, 0},
      {"a NaN point", [](Path& p, float n) { p.points[1].y = n; }, 2},
  };
  for (const Case& c : cases) {
    Path& path = makePath(kCurve, false);
    world.frame(1.0f / 60);
    const std::uint64_t built = path.buildCount();
    c.edit(path, nan);
    world.frame(1.0f / 60);
    world.frame(1.0f / 60);
    EXPECT_EQ(path.buildCount(), built + static_cast<std::uint64_t>(c.rebuildsOverTwoFrames)) << c.name;
    // A path with a NaN has no length to compare, and the cases with no rebuild have nothing new
    // to check. The points are put into world space before building, a second route to the length
    // the path should have.
    if (c.rebuildsOverTwoFrames == 1) {
      Spline expected;
      std::vector<Vec3> placed(path.points.size());
      for (std::size_t i = 0; i < placed.size(); ++i) placed[i] = path.transform().transformPoint(path.points[i]);
      expected.build(placed, false);
      EXPECT_FLOAT_EQ(path.length(), expected.length()) << c.name;
    }
    world.destroyImmediate(path.sceneObject());
  }
}

TEST_F(PathTest, AnInactivePathAnswersFromItsPoints) {
  SceneObject& road = world.createObject("Road");
  // Set inactive before the path is added, and neither rebuild() nor a frame follows, so length()
  // has to build from the points itself.
  road.setActive(false);
  Path& path = road.addComponent<Path>();
  path.points = kCurve;
  // The straight gaps add up to about 108, and the curve through the points cannot be shorter.
  EXPECT_GT(path.length(), 90.0f);
  EXPECT_NEAR(glm::length(path.positionAtFraction(1.0f) - kCurve.back()), 0.0f, 1e-3f);
}

TEST_F(PathTest, TooFewPointsLeaveAPointPath) {
  Path& path = makePath({{3, 0, 4}}, false);
  EXPECT_EQ(path.length(), 0.0f);
  EXPECT_EQ(path.positionAtFraction(0.5f), Vec3(3, 0, 4));
}

// Scene data for a road and a car on it, in the content format.
const char* kScene = R"({"objects": [
  {"id": "road", "name": "Road", "position": [0, 0, 10],
   "components": [{"type": "Path", "closed": true, "points": [[0, 0, 0], [50, 0, 0], [50, 0, 50], [0, 0, 50]]}]},
  {"id": "car", "name": "Car",
   "components": [{"type": "PathFollower", "path": "@road", "followSpeed": 12.5, "following": false,
                   "automaticStartPosition": false, "wrap": "Stop", "applyPosition": true, "applyRotation": false}]}
]})";

TEST_F(PathTest, PathsAndFollowersAreSceneData) {
  auto content = ContentLibrary::fromText(R"({"startScene": "Road"})", {{"Road", kScene}}, {});
  content->install(world);
  content->buildScene(world, "Road");
  ASSERT_EQ(world.roots().size(), 2u);
  const Path* path = world.roots()[0]->getComponent<Path>();
  const PathFollower* car = world.roots()[1]->getComponent<PathFollower>();
  ASSERT_TRUE(path && car);
  EXPECT_TRUE(path->closed);
  EXPECT_EQ(path->points.size(), 4u);
  EXPECT_NEAR(path->positionAtFraction(0.0f).z, 10.0f, 1e-4f);
  // The text "@road" names an object by its id, yet the field ends up holding that object's Path
  // component.
  EXPECT_EQ(car->path.get(), path);
  EXPECT_FLOAT_EQ(car->followSpeed, 12.5f);
  EXPECT_FALSE(car->following);
  EXPECT_FALSE(car->automaticStartPosition);
  EXPECT_EQ(car->wrap, PathWrap::stop);
  EXPECT_TRUE(car->applyPosition);
  EXPECT_FALSE(car->applyRotation);
}

TEST_F(PathTest, BadSceneDataNamesTheField) {
  struct Case {
    std::string components;
    std::string field;
  };
  // In turn: points with two coordinates instead of three, text where a flag belongs, a wrap mode
  // that does not exist, and text where a number belongs.
  for (const Case& c :
       {Case{R"({"type": "Path", "points": [[0, 0], [1, 1]]})", "points"}, Case{R"({"type": "Path", "closed": "yes"})", "closed"},
        Case{R"({"type": "PathFollower", "wrap": "Bounce"})", "wrap"},
        Case{R"({"type": "PathFollower", "followSpeed": "fast"})", "followSpeed"}}) {
    const std::string scene = R"({"objects": [{"name": "Thing", "components": [)" + c.components + "]}]}";
    // Any of the three calls may report the error, so all are inside the try; getting past them
    // fails this case and the loop goes on.
    try {
      auto content = ContentLibrary::fromText(R"({"startScene": "Bad"})", {{"Bad", scene}}, {});
      content->install(world);
      content->buildScene(world, "Bad");
      ADD_FAILURE() << "accepted " << c.components;
    } catch (const ContentErrors& e) {
      ASSERT_FALSE(e.errors().empty());
      EXPECT_NE(e.errors().front().format().find(c.field), std::string::npos) << e.errors().front().format();
    }
  }
}

}  // namespace
}  // namespace engine
