/*
 * Drives followers along roads frame by frame and reads back their distance, fraction and
 * transform. The fixture supplies the world, the road and a follower; a test then runs a first
 * frame, in which the follower samples its path and raises pathRebuilt without moving on, and the
 * frames after that move it. Several tests place the follower just short of an end, so that a few
 * steps reach the behaviour in question. The Placer component covers followers cloned while a
 * frame is already running.
 */
#include "platform/path/PathFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PathFixture.h"
#include "platform/content/Instantiate.h"
#include "platform/math/Rotation.h"

namespace engine {
namespace {

// A winding road whose tightest turn is far wider than a frame's travel.
const std::vector<Vec3> kRoad = {{0, 0, 0}, {0, 0, 40}, {30, 0, 70}, {70, 3, 70}, {100, 6, 30}, {140, 3, 20}};
constexpr float kStep = 1.0f / 60.0f;

using PathFollowerTest = test::PathFixture;

TEST_F(PathFollowerTest, MovesAtConstantSpeedAlongACurve) {
  struct Case {
    float speed, step, timeScale;
  };
  // Travel a frame comes to 100/60 = 1.67, 140/30 = 4.67 and 40/60 * 0.5 = 0.33 units, the last on
  // a slowed clock.
  for (const Case& c : {Case{100.0f, kStep, 1.0f}, Case{140.0f, 1.0f / 30.0f, 1.0f}, Case{40.0f, kStep, 0.5f}}) {
    Path& path = makePath(kRoad, false);
    PathFollower& car = makeFollower(path, c.speed);
    world.time().timeScale = c.timeScale;
    world.frame(c.step);  // samples the path
    const float travel = c.speed * c.step * c.timeScale;
    Vec3 previous = car.transform().position();
    float previousDistance = car.distance();
    // Runs only while a whole step still fits: an open path stops the follower at its end, which
    // would cut the last step short.
    while (car.distance() + travel < path.length()) {
      world.frame(c.step);
      const Vec3 now = car.transform().position();
      // The straight gap between two positions is a little shorter than the curve between them, so
      // it gets 0.5% of slack where the distance itself gets 0.1%.
      ASSERT_NEAR(glm::length(now - previous), travel, travel * 0.005f) << "at " << car.distance();
      ASSERT_NEAR(car.distance() - previousDistance, travel, travel * 1e-3f);
      EXPECT_GT(glm::dot(car.transform().forward(), path.sampleAtDistance(car.distance()).direction), 0.9998f);
      previous = now;
      previousDistance = car.distance();
    }
    world.destroyImmediate(car.sceneObject());
    world.destroyImmediate(path.sceneObject());
  }
}

TEST_F(PathFollowerTest, LoopsRoundAClosedPath) {
  Path& path = makePath(kRoad, true);
  PathFollower& car = makeFollower(path, 100.0f);
  world.frame(kStep);
  const float travel = 100.0f * kStep;
  // Two and a half steps before the seam, so the third of five frames crosses it and the car ends
  // two and a half steps past it, at about 4.17. A wrap that dropped the remainder and restarted
  // at 0 would fail both the gap and the final distance.
  car.placeAtDistance(path.length() - 2.5f * travel);
  Vec3 previous = car.transform().position();
  for (int i = 0; i < 5; ++i) {
    world.frame(kStep);
    EXPECT_GE(car.distance(), 0.0f);
    EXPECT_LT(car.distance(), path.length());
    EXPECT_LT(car.fraction(), 1.0f);
    EXPECT_NEAR(glm::length(car.transform().position() - previous), travel, travel * 0.005f) << "frame " << i;
    previous = car.transform().position();
  }
  EXPECT_NEAR(car.distance(), 2.5f * travel, 1e-2f);
  EXPECT_TRUE(car.loops());
}

TEST_F(PathFollowerTest, StopsAtTheEndOfAnOpenPath) {
  Path& path = makePath(kRoad, false);
  PathFollower& car = makeFollower(path, 100.0f);
  world.frame(kStep);
  car.placeAtDistance(path.length() - 3.0f);
  for (int i = 0; i < 10; ++i) world.frame(kStep);
  EXPECT_FLOAT_EQ(car.distance(), path.length());
  EXPECT_FLOAT_EQ(car.fraction(), 1.0f);
  EXPECT_NEAR(glm::length(car.transform().position() - kRoad.back()), 0.0f, 1e-3f);
  EXPECT_FALSE(car.loops());

  car.followSpeed = -100.0f;  // backwards it stops at the start
  // 200 frames are worth about 333 units, while the straight gaps between the road's points add up
  // to about 214.
  for (int i = 0; i < 200; ++i) world.frame(kStep);
  EXPECT_FLOAT_EQ(car.distance(), 0.0f);
}

TEST_F(PathFollowerTest, WrapModeOverridesThePathsShape) {
  struct Case {
    bool closed;
    PathWrap wrap;
    bool loops;
  };
  for (const Case& c : {Case{false, PathWrap::loop, true}, Case{true, PathWrap::stop, false},
                        Case{false, PathWrap::automatic, false}, Case{true, PathWrap::automatic, true}}) {
    Path& path = makePath(kRoad, c.closed);
    PathFollower& car = makeFollower(path, 100.0f);
    car.wrap = c.wrap;
    world.frame(kStep);
    car.placeAtDistance(path.length() - 1.0f);
    world.frame(kStep);
    EXPECT_EQ(car.loops(), c.loops);
    // One unit short of the end, a step of 1.67 carries a looping car to 0.67 and leaves a
    // stopping one at the full length.
    EXPECT_NEAR(car.distance(), c.loops ? 100.0f * kStep - 1.0f : path.length(), 1e-3f)
        << "closed " << c.closed << " wrap " << int(c.wrap);
  }
}

TEST_F(PathFollowerTest, AListenerAddedAfterAssigningThePathPlacesTheFollower) {
  Path& path = makePath(kRoad, false);
  PathFollower& car = makeFollower(path, 100.0f);
  int heard = 0;
  // Added after setPath, yet heard, because the path is sampled in the next frame and not inside
  // setPath.
  car.pathRebuilt.add([&] {
    ++heard;
    car.placeAtDistance(37.0f);
  });
  world.frame(kStep);
  EXPECT_EQ(heard, 1);
  // Still exactly 37 and not 38.67: the frame that raises the event does not also move the
  // follower on.
  EXPECT_FLOAT_EQ(car.distance(), 37.0f);
  EXPECT_NEAR(glm::length(car.transform().position() - path.sampleAtDistance(37.0f).position), 0.0f, 1e-4f);

  world.frame(kStep);  // an ordinary frame: it moves on from there
  EXPECT_EQ(heard, 1);
  EXPECT_NEAR(car.distance(), 37.0f + 100.0f * kStep, 1e-4f);

  // Changing a point is enough, with no rebuild() call: the path notices within the frame, and the
  // follower hears of it in that same frame.
  path.points[2].x += 10.0f;  // a rebuilt path puts it back
  world.frame(kStep);
  EXPECT_EQ(heard, 2);
  EXPECT_FLOAT_EQ(car.distance(), 37.0f);
  EXPECT_NEAR(glm::length(car.transform().position() - path.sampleAtDistance(37.0f).position), 0.0f, 1e-4f);

  car.setPath(&path);  // assigning again, even the same path, is heard again
  world.frame(kStep);
  EXPECT_EQ(heard, 3);
}

// Makes followers the way the traffic does: clones a template during its own first frame,
// assigns the path and then adds the placing listener.
class Placer : public Component {
  ENGINE_COMPONENT(Placer, 0)

 public:
  // Must be set, and carry a PathFollower, before the first frame: onStart dereferences both
  // without a check.
  Ref<SceneObject> carTemplate;
  Ref<Path> road;
  std::vector<float> distances;
  std::vector<PathFollower*> made;

  void onStart() override {
    for (float d : distances) {
      PathFollower& f = *instantiate(*carTemplate).getComponent<PathFollower>();
      f.automaticStartPosition = false;
      f.setPath(road.get());
      // The listener outlives this turn of the loop, so it copies d; f is a reference to the clone
      // itself, not to a loop variable, and stays good as long as the clone does.
      f.pathRebuilt.add([&f, d] { f.placeAtDistance(d); });
      made.push_back(&f);
    }
  }
};

TEST_F(PathFollowerTest, ClonesMadeBeforeTheirFirstFrameEndAtTheirDistances) {
  Path& path = makePath(kRoad, true);
  SceneObject& carTemplate = world.createTemplateObject("TrafficCar");
  carTemplate.addComponent<PathFollower>().followSpeed = 0.0f;
  Placer& placer = world.createObject("Generator").addComponent<Placer>();
  placer.carTemplate = &carTemplate;
  placer.road = &path;
  placer.distances = {15.0f, 30.0f, 45.0f, path.length() + 20.0f};
  world.frame(kStep);
  ASSERT_EQ(placer.made.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(placer.made[i]->distance(), placer.distances[i]);
  EXPECT_NEAR(placer.made[3]->distance(), 20.0f, 1e-3f);  // a distance past the end wraps round
}

TEST_F(PathFollowerTest, AutomaticStartTakesTheNearestPointOfThePath) {
  Path& path = makePath(kRoad, false);
  const PathSample target = path.sampleAtDistance(60.0f);
  PathFollower& car = world.createObject("Car").addComponent<PathFollower>();
  car.followSpeed = 100.0f;
  // Three units to the side, square to the road, which keeps the sample at 60 the nearest point
  // while the car itself is off the road.
  car.transform().setPosition(target.position + glm::cross(target.up, target.direction) * 3.0f);
  car.setPath(&path);
  world.frame(kStep);
  EXPECT_NEAR(car.distance(), 60.0f, 0.05f);
  EXPECT_NEAR(glm::length(car.transform().position() - target.position), 0.0f, 0.05f);

  // A placement before the first frame wins over the automatic start.
  PathFollower& placed = world.createObject("Placed").addComponent<PathFollower>();
  // From here the automatic start would pick 60, so a distance of 10 can come only from the
  // placement, which has to be kept until the path is sampled.
  placed.transform().setPosition(target.position);
  placed.setPath(&path);
  placed.placeAtDistance(10.0f);
  world.frame(kStep);
  EXPECT_FLOAT_EQ(placed.distance(), 10.0f);

  // Without it the follower starts at the beginning.
  PathFollower& fromStart = makeFollower(path, 0.0f);
  fromStart.transform().setPosition(target.position);
  world.frame(kStep);
  EXPECT_FLOAT_EQ(fromStart.distance(), 0.0f);
  EXPECT_NEAR(glm::length(fromStart.transform().position() - kRoad.front()), 0.0f, 1e-4f);
}

TEST_F(PathFollowerTest, AppliesOnlyWhatItIsAskedTo) {
  Path& path = makePath(kRoad, false);
  const Vec3 home{5, 5, 5};
  const Quat turned = fromEuler(0, 45, 0);
  struct Case {
    bool position, rotation, following;
  };
  for (const Case& c : {Case{false, true, true}, Case{true, false, true}, Case{false, false, true}, Case{true, true, false}}) {
    PathFollower& car = makeFollower(path, 100.0f);
    car.applyPosition = c.position;
    car.applyRotation = c.rotation;
    car.following = c.following;
    car.transform().setPosition(home);
    car.transform().setRotation(turned);
    int heard = 0;
    car.pathRebuilt.add([&] { ++heard; });
    world.frame(kStep);
    // The apply flags bind this call as well as the frames: a car that may not apply its position
    // stays at home even when placed.
    car.placeAtDistance(20.0f);
    if (!c.following) {
      // Switched off, it is placed but then left where it is.
      car.transform().setPosition(home);
      car.transform().setRotation(turned);
    }
    world.frame(kStep);
    EXPECT_EQ(heard, 1) << "it samples the path whether following or not";
    const PathSample on = path.sampleAtDistance(car.distance());
    EXPECT_FLOAT_EQ(car.distance(), c.following ? 20.0f + 100.0f * kStep : 20.0f);
    const bool movesPosition = c.position && c.following;
    const bool movesRotation = c.rotation && c.following;
    EXPECT_NEAR(glm::length(car.transform().position() - (movesPosition ? on.position : home)), 0.0f, 1e-3f);
    // A quaternion and its negative are the same rotation, hence the fabs; 0.9999 allows about 1.6
    // degrees.
    EXPECT_GT(std::fabs(glm::dot(car.transform().rotation(), movesRotation ? lookRotation(on.direction, on.up) : turned)),
              0.9999f);
  }
}

TEST_F(PathFollowerTest, PlacesItsObjectInWorldSpaceUnderAParent) {
  Path& path = makePath(kRoad, false);
  path.transform().setPosition({0, 0, 500});
  path.rebuild();
  SceneObject& centre = world.createObject("Centre");
  centre.transform().setPosition({-20, 4, 9});
  centre.transform().setRotation(fromEuler(10, 70, 0));
  // A turned and scaled parent tells world space from local: writing the road position as a local
  // one would land the car elsewhere.
  centre.transform().setLocalScale({2, 2, 2});
  PathFollower& car = makeFollower(path, 100.0f);
  car.transform().setParent(&centre.transform());
  world.frame(kStep);
  for (int i = 0; i < 30; ++i) world.frame(kStep);
  const PathSample on = path.sampleAtDistance(car.distance());
  EXPECT_NEAR(glm::length(car.transform().position() - on.position), 0.0f, 1e-3f);
  EXPECT_GT(glm::dot(car.transform().forward(), on.direction), 0.9998f);
  EXPECT_GT(glm::dot(car.transform().up(), on.up), 0.9998f);
}

TEST_F(PathFollowerTest, StandsStillWithoutAPath) {
  Path& path = makePath(kRoad, false);
  PathFollower& car = makeFollower(path, 100.0f);
  world.frame(kStep);
  world.frame(kStep);
  const float fraction = car.fraction();
  // Unlike destroyImmediate this waits for the end of the frame, so the resting position is read
  // after the next frame, once the car can no longer move.
  world.destroy(path.sceneObject());
  world.frame(kStep);  // the path goes at the end of this frame
  const Vec3 where = car.transform().position();
  world.frame(kStep);
  EXPECT_EQ(car.transform().position(), where);
  EXPECT_EQ(car.fraction(), 0.0f);
  EXPECT_GT(fraction, 0.0f);

  PathFollower& loose = world.createObject("Loose").addComponent<PathFollower>();
  loose.followSpeed = 10.0f;
  loose.placeAtDistance(5.0f);
  world.frame(kStep);
  EXPECT_EQ(loose.transform().position(), Vec3(0.0f));
  EXPECT_EQ(loose.fraction(), 0.0f);
}

}  // namespace
}  // namespace engine
