/*
 * Checks how the generator lays out traffic: thirty cars for normal play, ten fixed ones for the
 * tutorial, and refills once the player gets near the tail. Random placement is tested by replay:
 * the fixture seeds the shared random source before set-up, and a test seeds it again and repeats
 * the draws in the same order. Refills, built on Traffic, keeps the player just beyond the tail
 * and steps frames until a new batch appears, whose gaps, tiers and mirrored extras are then
 * measured.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/play/Manager.h"
#include "game/scene/CarScene.h"
#include "game/traffic/ObjectText.h"
#include "game/traffic/OtherCar3.h"
#include "game/traffic/OtherCarGenerator.h"
#include "game/traffic/TrafficRules.h"
#include "game/vehicles/CarLayers.h"
#include "game/vehicles/CarSensor.h"
#include "platform/content/ContentError.h"
#include "platform/core/Camera.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace {

using gametest::CarScene;
using ::testing::HasSubstr;

constexpr float kStep = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 20240611;

// What set-up draws for one car, replayed from the same seed: the template, then the offset.
struct Draw {
  int templateIndex;
  int offset;
};
// The two draws must stay separate statements in this order, or the replay leaves the generator's
// sequence. The upper bound is exclusive: templates are 0 or 1, offsets run from -15 to 14.
Draw drawCar() {
  const int t = engine::Random::range(0, 2);  // two active templates
  return {t, engine::Random::range(-15, 15)};
}
const char* const kTemplateNames[] = {"Sedan", "Truck"};

struct Traffic : CarScene {
  // The first frame runs the set-up: the tutorial, or after the reload normal play.
  explicit Traffic(bool normal) {
    if (normal) {
      // This frame plays the tutorial's set-up, which draws numbers too. Seeding comes after it,
      // so that the reload starts from the first number of the seed.
      frame(kStep);
      engine::Random::seed(kSeed);
      reload();
    } else {
      engine::Random::seed(kSeed);
      frame(kStep);
    }
  }
  float distanceOf(OtherCar3& car) { return car.follower->distance(); }
};

TEST(OtherCarGenerator, NormalPlayPlacesThirtyCarsFromTheSeededDraws) {
  Traffic t(true);
  t.frame(kStep);  // each follower places itself on its first frame
  auto cars = t.trafficCars();
  ASSERT_EQ(cars.size(), 30u);
  // Rewinds the sequence only now, after the scene has made its own draws.
  engine::Random::seed(kSeed);
  // The cursor that gaps are added to. The first gap is 14 to 20, so the first car stands between
  // 154 and 160.
  float d = 140.0f;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    OtherCar3& car = *cars[i];
    // The gap is drawn before the car's template and offset. Swapping these lines would shift all
    // the later draws and make names and offsets disagree.
    d += static_cast<float>(engine::Random::range(14, 21));
    const Draw draw = drawCar();
    EXPECT_EQ(car.sceneObject().name(), TrafficRules::otherCarName(static_cast<int>(i) + 1));
    EXPECT_EQ(car.targetCarObj->name(), kTemplateNames[draw.templateIndex]) << i;
    EXPECT_EQ(car.positionX, static_cast<float>(draw.offset)) << i;
    EXPECT_EQ(car.level, 1);
    EXPECT_EQ(car.speed, 100.0f);
    // Placed at its distance by the follower's first sampling, moved on by one frame since.
    EXPECT_NEAR(t.distanceOf(car), d + 100.0f * kStep, 1e-3f) << i;
  }
  EXPECT_GE(t.distanceOf(*cars[0]) - 100.0f * kStep, 154.0f);
  EXPECT_LE(t.distanceOf(*cars[0]) - 100.0f * kStep, 160.0f);
  // The generator keeps the distance as placed, without the frame of 100 / 60 = 1.67 units that
  // the followers have driven since.
  EXPECT_FLOAT_EQ(t.generator().lastDistance, d);
  EXPECT_EQ(t.generator().lastOtherCarFollower.get(), cars.back()->follower.get());
  EXPECT_EQ(t.generator().generateCount, 30);
  Manager& m = t.manager();
  EXPECT_FLOAT_EQ(m.countdownSeconds, 30.0f);  // it runs once the game has started
  EXPECT_EQ(m.generateOtherCarNum, 30);
  EXPECT_EQ(m.clearCrashOtherCarNum, 30);
  EXPECT_TRUE(m.isAllOtherCarGenerated);
  EXPECT_FALSE(t.object("Hud/TutorialTitle").activeItself());
  // This value is static and outlives the reload. The tutorial that ran first uses 5.5, so 14
  // shows that normal play sets its own.
  EXPECT_FLOAT_EQ(Manager::CarParameter::moveMaxX, 14.0f);  // the default preset
}

TEST(OtherCarGenerator, EachCarIsBuiltAsATriggerBodyUnderItsFollower) {
  Traffic t(true);
  t.frame(kStep);
  for (OtherCar3* car : t.trafficCars()) {
    engine::SceneObject& root = car->sceneObject();
    engine::SceneObject& body = *car->targetCarObj;
    EXPECT_EQ(root.transform().parent(), &t.object("Traffic").transform());
    EXPECT_EQ(body.transform().parent(), &root.transform());
    EXPECT_EQ(body.layer(), CarLayers::otherCar);
    auto* box = body.getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, engine::Vec3(2.0f, body.name() == "Sedan" ? 1.0f : 2.0f, 4.0f));  // fitted to the mesh
    auto* rb = body.getComponent<engine::RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->fallsUnderGravity);
    EXPECT_TRUE(rb->movesOnlyWhenPlaced);
    EXPECT_EQ(rb->contactTesting, engine::ContactTesting::continuousSpeculative);
    EXPECT_EQ(body.transform().localPosition(), engine::Vec3(car->positionX, 0.0f, 0.0f));
    EXPECT_EQ(body.transform().localScale(), body.name() == "Sedan" ? engine::Vec3(2.0f) : engine::Vec3(2.0f, 3.0f, 2.0f));
    // A dot product of 1 between the two forward axes means the body points the way its root
    // drives.
    EXPECT_NEAR(glm::dot(body.transform().forward(), root.transform().forward()), 1.0f, 1e-5f);
    // The sensor holder moved from the root onto the body, reset to the body's frame.
    engine::Transform& sensor = car->sensorParent->transform();
    EXPECT_EQ(sensor.parent(), &body.transform());
    EXPECT_EQ(sensor.localPosition(), engine::Vec3(0.0f));
    EXPECT_EQ(sensor.localRotation(), engine::identityRotation());
    EXPECT_EQ(sensor.localScale(), engine::Vec3(1.0f));
    EXPECT_EQ(sensor.child(0).sceneObject().layer(), CarLayers::carSensor);
    // A hidden label on the body.
    ObjectText& label = *car->objectText;
    EXPECT_EQ(label.transform().parent(), &body.transform());
    EXPECT_FALSE(label.sceneObject().activeItself());
    EXPECT_EQ(label.transform().localScale(), engine::Vec3(0.3f));
    EXPECT_EQ(label.transform().localPosition(), engine::Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(label.targetCamera.get(), engine::Camera::main());
  }
}

TEST(OtherCarGenerator, NormalPlayStartsItselfFiveSecondsAfterSetUp) {
  Traffic t(true);
  // Measured from the end of set-up. The loop stops just after 4.95 s and six more frames add 0.1
  // s, so the start must fall in that short window around five seconds.
  const double start = t.world.time().time;
  while (t.world.time().time < start + 4.95) t.frame(kStep);
  EXPECT_FALSE(t.manager().isGameStarted);
  t.frames(6, kStep);
  EXPECT_TRUE(t.manager().isGameStarted);
}

TEST(OtherCarGenerator, TheTutorialPlacesItsTenCarsAndNeverRefills) {
  Traffic t(false);
  t.frame(kStep);
  auto cars = t.trafficCars();
  ASSERT_EQ(cars.size(), 10u);
  // Six cars alternate from side to side every 15 units, then four stand in the middle every 30.
  const struct {
    float distance, offset;
  } expected[] = {{15, 9}, {30, -9}, {45, 9}, {60, -9}, {75, 9}, {90, -9}, {120, 0}, {150, 0}, {180, 0}, {210, 0}};
  // No gap is drawn in the tutorial because the distances are fixed, so the replay takes just a
  // template and an offset for each car.
  engine::Random::seed(kSeed);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    // The offset is given, yet still drawn: the template draws stay in step with the replay.
    const Draw draw = drawCar();
    EXPECT_EQ(cars[i]->targetCarObj->name(), kTemplateNames[draw.templateIndex]) << i;
    EXPECT_EQ(cars[i]->positionX, expected[i].offset) << i;
    EXPECT_NEAR(t.distanceOf(*cars[i]), expected[i].distance + 100.0f * kStep, 1e-3f) << i;
    EXPECT_EQ(cars[i]->level, 1);
  }
  // The tail is the sixth car, at 90: the four middle cars behind it in the list do not take over
  // that role.
  EXPECT_EQ(t.generator().lastOtherCarFollower.get(), cars[5]->follower.get());
  Manager& m = t.manager();
  EXPECT_EQ(m.generateOtherCarNum, 3);
  EXPECT_EQ(m.clearCrashOtherCarNum, 30);
  EXPECT_FALSE(t.object("Chase").activeItself());
  EXPECT_FALSE(t.object("Hud/Countdown").activeItself());
  EXPECT_FALSE(t.object("Hud/Header").activeItself());
  EXPECT_TRUE(t.object("Hud/TutorialTitle").activeItself());
  EXPECT_FLOAT_EQ(Manager::CarParameter::moveMaxX, 5.5f);  // the tutorial's third preset
  EXPECT_FLOAT_EQ(m.countdownSeconds, 10.0f);
  EXPECT_TRUE(m.isAllOtherCarGenerated);
  // Right past the tail, for longer than any refill check would wait: nothing is added.
  t.holdPlayer();
  // The tail is at 90 and the farthest car at 210, so 1000 is beyond them all, and 300 frames are
  // five seconds.
  t.playerFollower().placeAtDistance(1000.0f);
  t.frames(300, kStep);
  EXPECT_EQ(t.generator().generateCount, 10);
  EXPECT_FALSE(m.isGameStarted);  // the tutorial starts with the first touch, not by itself
}

// Normal play with the player held just past the tail of the traffic, so every check refills.
struct Refills : Traffic {
  Refills() : Traffic(true) {
    holdPlayer();
    holdChase();
  }
  struct Batch {
    int loop;
    float cursorBefore;
    float advance;  // the seconds counted since the last refill, times 100
    std::vector<OtherCar3*> cars;
  };
  // Runs until the next refill and returns what it made.
  Batch next() {
    // The tail is taken afresh for each batch, since the last refill moved it.
    playerFollower().placeAtDistance(generator().lastDistance + 30.0f);
    const int before = generator().generateCount;
    // Loop number and cursor are copied before any frame runs, because the refill changes both.
    Batch b{generator().addLoopCount + 1, generator().lastDistance, 0.0f, {}};
    // At most 200 frames, about 3.3 s. If no refill comes, the loop ends and the batch returns
    // empty, which the caller notices from addLoopCount.
    for (int i = 0; i < 200 && generator().generateCount == before; ++i) {
      // Adding zero just reads the counter. It is read before the frame because the refill starts
      // it again, and the frame's own step is then added by hand: with 59 frames counted, the 60th
      // gives 1 s, an advance of 100 units.
      const float past = manager().AddPastSeconds(0.0f);
      frame(kStep);
      b.advance = (past + kStep) * 100.0f;
    }
    auto all = trafficCars();
    // Names are compared as text, which follows the numbers while they have three digits:
    // OtherCar_031 comes after OtherCar_030, but OtherCar_1000 would come before OtherCar_999. Ten
    // batches of at most twenty cars stay far below that.
    for (OtherCar3* car : all)
      if (car->sceneObject().name() > TrafficRules::otherCarName(before)) b.cars.push_back(car);
    return b;
  }
};

TEST(OtherCarGenerator, RefillsComeInTiersWithTheirGapsAndMirroredExtras) {
  Refills r;
  int mirrored = 0;
  for (int loop = 1; loop <= 10; ++loop) {
    const Refills::Batch b = r.next();
    ASSERT_EQ(b.loop, loop);
    ASSERT_EQ(r.generator().addLoopCount, loop);
    r.frame(kStep);  // the new followers place themselves
    // Batches 1 and 2 are tier 1, 3 to 5 tier 2, and from 6 on tier 3. The gap limits here are
    // inclusive, and 1000 stands for no mirroring, as no offset gets beyond 15.
    const int tier = loop < 3 ? 1 : loop < 6 ? 2 : 3;
    const float gapMax = loop < 3 ? 20.0f : 15.0f;
    const float mirrorAbove = loop >= 9 ? 8.0f : loop >= 6 ? 10.0f : 1000.0f;
    // The old traffic has driven on since the last refill, so the new cars are measured from the
    // old cursor moved along by that advance.
    float cursor = b.cursorBefore + b.advance;
    int placed = 0;
    engine::PathFollower* tail = nullptr;
    // No step in the loop head: a pass takes one car, or two when a mirrored extra follows.
    for (std::size_t i = 0; i < b.cars.size();) {
      OtherCar3& car = *b.cars[i++];
      tail = car.follower.get();
      EXPECT_EQ(car.level, tier) << "batch " << loop;
      const float gap = car.follower->distance() - cursor;
      EXPECT_GE(gap, 14.0f - 1e-2f) << "batch " << loop << " car " << placed;
      EXPECT_LE(gap, gapMax + 1e-2f) << "batch " << loop << " car " << placed;
      // Gaps are drawn as whole numbers; the tolerance only covers float rounding at these
      // distances.
      EXPECT_NEAR(gap, std::round(gap), 1e-2f);
      cursor = car.follower->distance();
      ++placed;
      if (std::fabs(car.positionX) > mirrorAbove) {
        ASSERT_LT(i, b.cars.size()) << "a mirrored extra follows its partner";
        OtherCar3& extra = *b.cars[i++];
        ++mirrored;
        EXPECT_EQ(extra.positionX, -car.positionX) << "batch " << loop;
        EXPECT_EQ(extra.level, tier);
        EXPECT_EQ(extra.speed, car.speed);
        EXPECT_FLOAT_EQ(extra.follower->distance(), car.follower->distance());
      }
    }
    // Extras come on top of the ten and do not move the cursor, since they share their partner's
    // distance.
    EXPECT_EQ(placed, 10) << "batch " << loop;
    EXPECT_NEAR(r.generator().lastDistance, cursor, 1e-2f);
    EXPECT_EQ(r.generator().lastOtherCarFollower.get(), tail) << "the tail is the last car, not its extra";
  }
  // Guards against a run in which no offset was wide enough and the checks on extras never ran.
  EXPECT_GT(mirrored, 0);
}

TEST(OtherCarGenerator, TheCursorWrapsOnceAtTheStartOfARefill) {
  Refills r;
  const float length = 8000.0f;
  r.generator().lastDistance = length - 50.0f;
  r.playerFollower().placeAtDistance(length - 20.0f);  // past the tail
  const int before = r.generator().generateCount;
  float advance = 0.0f;
  while (r.generator().generateCount == before) {
    // Overwritten each time round, so that the value left at the end belongs to the frame that
    // refilled.
    advance = (r.manager().AddPastSeconds(0.0f) + kStep) * 100.0f;
    r.frame(kStep);
  }
  r.frame(kStep);
  auto cars = r.trafficCars();
  // New cars stand at the end of the list, so the growth of generateCount, extras included, gives
  // the size of the batch.
  std::vector<OtherCar3*> batch(cars.end() - (r.generator().generateCount - before), cars.end());
  // 7950 plus the advance, less one length of 8000: an advance of 100 gives 50, and the first car
  // then stands between 64 and 70.
  const float cursor = length - 50.0f + advance - length;
  const float first = batch.front()->follower->distance();
  EXPECT_GE(first - cursor, 14.0f - 1e-2f);
  EXPECT_LE(first - cursor, 20.0f + 1e-2f);
  EXPECT_LT(r.generator().lastDistance, 400.0f);
}

TEST(OtherCarGenerator, AGoneTailKeepsItsLastFractionForTheRefillCheck) {
  Refills r;
  r.manager().isAllOtherCarGenerated = false;  // the traffic stands still
  r.frame(kStep);
  engine::PathFollower& tail = *r.generator().lastOtherCarFollower;
  // Copied as a number before the destroy, because the reference `tail` is not valid after it.
  const float fraction = tail.fraction();
  r.world.destroy(tail.sceneObject());
  r.frames(3, kStep);
  EXPECT_FALSE(r.generator().lastOtherCarFollower);
  EXPECT_FLOAT_EQ(r.generator().tailFraction(), fraction);
  // More than 0.05 of the road behind the removed tail: no refill; within it: a refill.
  const float length = 8000.0f;
  // On a road of 8000 the limit of 0.05 is 400 units. The player first waits 480 behind the tail
  // for 2.2 s without a refill, then 320 behind, where 70 frames must bring exactly one.
  r.playerFollower().placeAtDistance(fraction * length - 0.06f * length);
  r.frames(130, kStep);
  EXPECT_EQ(r.generator().addLoopCount, 0);
  r.playerFollower().placeAtDistance(fraction * length - 0.04f * length);
  r.frames(70, kStep);
  EXPECT_EQ(r.generator().addLoopCount, 1);
}

TEST(OtherCarGenerator, TheTemplateListIsBuiltOnceFromTheActiveChildren) {
  Traffic t(true);
  // The list is static, so it is shared by all scenes in the process and survives the reload
  // below.
  ASSERT_EQ(OtherCarGenerator::carTemplateList.size(), 2u);
  EXPECT_EQ(OtherCarGenerator::carTemplateList[0]->name(), "Sedan");
  EXPECT_EQ(OtherCarGenerator::carTemplateList[1]->name(), "Truck");
  // Waking the retired body later changes nothing for the rest of the run.
  engine::SceneObject& bodies = t.content->templateRoot(t.world, "CarBodies");
  for (engine::Transform* c : bodies.transform().children()) c->sceneObject().setActive(true);
  t.reload();
  EXPECT_EQ(OtherCarGenerator::carTemplateList.size(), 2u);
  for (OtherCar3* car : t.trafficCars()) EXPECT_NE(car->targetCarObj->name(), "Retired");
}

TEST(OtherCarGenerator, AnEmptyTemplateListIsAContentError) {
  gametest::SceneOptions options;
  options.templates["CarBodies"] = R"({"name": "CarBodies", "children": [
    {"name": "Retired", "active": false, "components": [{"type": "PrimitiveMesh"}, {"type": "MeshCollider"}]}]})";
  try {
    CarScene s(options);
    // Reached only if the constructor returns without throwing; the error must come while the
    // scene loads.
    FAIL() << "the scene loaded";
  } catch (const engine::ContentErrors& e) {
    ASSERT_FALSE(e.errors().empty());
    EXPECT_EQ(e.errors()[0].field, "OtherCarGenerator.carTemplates");
    EXPECT_THAT(e.errors()[0].message, HasSubstr("no active child"));
  }
}

}  // namespace
