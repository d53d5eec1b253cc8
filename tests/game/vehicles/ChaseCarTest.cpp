/*
 * Checks how the chasing car sets its speed from the gap to the player, drifts sideways after it
 * and makes the player pay for a catch. Each test builds a Chase, sets the gap, the player's place
 * or the manager's values, and then runs frames or physics steps. Catches are caused by calling
 * the trigger handlers of the target's CarBody directly with a probe collider. Most behaviour
 * needs start() first, because the chasing car stays passive until the manager says the game has
 * started.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/play/Manager.h"
#include "game/scene/CarScene.h"
#include "game/scene/VibrationTimeline.h"
#include "game/traffic/ObjectText.h"
#include "game/vehicles/CarBody.h"
#include "game/vehicles/CarLayers.h"
#include "game/vehicles/ChaseCar.h"
#include "game/vehicles/MainCar.h"
#include "platform/path/PathFollower.h"
#include "platform/text/WorldText.h"

namespace {

using gametest::Road;
using gametest::VibrationTimeline;
using ::testing::ElementsAre;
using Pulse = VibrationTimeline::Pulse;

constexpr float kStep = 1.0f / 60.0f;

// Normal play with both cars held still: the gap is what the test sets.
struct Chase : Road {
  Chase() : Road(true) {}
  engine::PathFollower& follower() { return *chaseCar().myselfFollower; }
  CarBody& relay() { return *chaseCar().targetCarBody; }
  // Places the chasing car g behind the player along the path; a negative g puts it ahead.
  void gap(float g) { follower().placeAtDistance(playerFollower().distance() - g); }
  void start() { manager().isGameStarted = true; }
};

TEST(ChaseCar, StartsAtThePlayersSpeed) {
  Chase c;
  EXPECT_FLOAT_EQ(c.follower().followSpeed, 100.0f);
}

// The speed moves towards its target by a share of 5 x dt, and 5 x 0.25 is more than 1, so one
// frame lands on the target. Against the player's 100 the targets are 20, 10, 5 or 2 higher as the
// gap shrinks, and 80 once the chaser is ahead.
TEST(ChaseCar, TakesItsTargetAtOnceWithAFifthOfASecondOrMore) {
  const struct {
    float gap, target;
  } cases[] = {{50, 120}, {45, 110}, {40, 110}, {35, 105}, {30, 105}, {20, 102}, {15, 102}, {10, 102}, {8, 102}, {-5, 80}};
  for (const auto& row : cases) {
    Chase c;
    c.start();
    c.gap(row.gap);
    c.frame(0.25f);
    EXPECT_NEAR(c.follower().followSpeed, row.target, 1e-3f) << "gap " << row.gap;
  }
}

TEST(ChaseCar, NeverAimsBelowEightyWithoutAGuard) {
  Chase c;
  c.start();
  Manager::CarParameter::minSpeed1 = 0.0f;
  c.manager().currentSpeed = 0.0f;  // the player stands still
  c.gap(30.0f);
  c.frame(0.25f);
  EXPECT_FLOAT_EQ(c.follower().followSpeed, 80.0f);
  // The catch starts the guard, and under the guard the lower limit of 80 no longer applies.
  c.relay().onTriggerBegin(c.probe(CarLayers::mainCar));
  c.frame(0.25f);
  EXPECT_FLOAT_EQ(c.follower().followSpeed, 0.0f);  // guarded: 0.8 x the player's speed
}

TEST(ChaseCar, ApproachesItsTargetSmoothly) {
  Chase c;
  c.start();
  c.gap(40.0f);  // aims at 110
  c.frame(kStep);
  // The share for one frame is 5/60 of the missing 10, so the speed becomes about 100.83.
  EXPECT_NEAR(c.follower().followSpeed, 100.0f + 10.0f * 5.0f * kStep, 1e-3f);
}

// Both a gap that would aim at 120 and a sideways offset are set up, and neither has an effect in
// half a second.
TEST(ChaseCar, DoesNothingBeforeTheGameStarts) {
  Chase c;
  c.gap(50.0f);
  c.mainCar().transform().setLocalPosition({10.0f, 0.0f, 0.0f});
  c.frames(30, kStep);
  EXPECT_FLOAT_EQ(c.follower().followSpeed, 100.0f);
  EXPECT_FLOAT_EQ(c.chaseCar().transform().localPosition().x, 0.0f);
}

// The player's x is limited to 5.6 on either side before it is followed: 10 settles at 5.6, while
// 3 is followed exactly. The first frame covers 1/60 of the way, and after 900 frames the rest is
// far below the tolerance.
TEST(ChaseCar, DriftsTowardsThePlayerWithinANarrowerBand) {
  const struct { float playerX, settles; } cases[] = {{10.0f, 5.6f}, {-14.0f, -5.6f}, {3.0f, 3.0f}, {0.0f, 0.0f}};
  for (const auto& row : cases) {
    Chase c;
    c.start();
    c.mainCar().transform().setLocalPosition({row.playerX, 0.0f, 0.0f});
    c.frame(kStep);
    EXPECT_NEAR(c.chaseCar().transform().localPosition().x, row.settles * kStep, 1e-4f);  // j = dt
    c.frames(900, kStep);
    EXPECT_NEAR(c.chaseCar().transform().localPosition().x, row.settles, 1e-3f) << row.playerX;
    EXPECT_FLOAT_EQ(c.chaseCar().transform().localPosition().z, 0.0f);
  }
}

TEST(ChaseCar, ACatchCostsFiveSecondsShowsALabelVibratesAndWobbles) {
  Chase c;
  c.start();
  VibrationTimeline vibrations(c);
  Manager& m = c.manager();
  m.countdownSeconds = 20.0f;
  m.crashContinueCount = 4.0f;
  m.crashContinueTimer = 0.4f;
  c.relay().onTriggerBegin(c.probe(CarLayers::ground));  // whatever the relay reports
  EXPECT_FLOAT_EQ(m.countdownSeconds, 15.0f);
  EXPECT_FLOAT_EQ(m.crashContinueCount, 0.0f);
  EXPECT_FLOAT_EQ(m.crashContinueTimer, 0.0f);
  EXPECT_FLOAT_EQ(c.chaseCar().guardSeconds(), 1.0f);
  auto labels = c.labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->targetText1->text(), "-5sec");
  EXPECT_EQ(labels[0]->targetText1->color(), (engine::Color{1.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_FALSE(labels[0]->targetText2->sceneObject().activeItself());
  // The player's body rolls +6 / -6 every 0.05 s, ten times, then back to 0.
  for (int i = 0; i < 10; ++i) {
    c.frame(0.05f);
    EXPECT_NEAR(c.roll(), i == 9 ? 0.0f : (i % 2 == 0 ? 6.0f : -6.0f), 1e-3f) << i;
  }
  // Keeps going until the last vibration, at frame 28, has been sent.
  c.frames(30, kStep);
  // One pulse leaves the queue per frame, each waiting 0.2 s more than the one before: 0.05 s
  // frames up to frame 9, then 1/60 s frames.
  EXPECT_THAT(vibrations.pulses(), ElementsAre(Pulse{1, 150}, Pulse{5, 150}, Pulse{12, 150}, Pulse{28, 150}));
}

// A contact that lasts is reported on each step, but the guard of one second lets just three
// reports through in 2.4 s: 25 - 3 x 5 = 10.
TEST(ChaseCar, ALastingContactCatchesOnceASecondAndHoldsBackMeanwhile) {
  Chase c;
  c.start();
  c.manager().isAllOtherCarGenerated = false;  // keeps the countdown itself still
  c.manager().countdownSeconds = 25.0f;
  c.gap(30.0f);
  engine::Collider& player = c.probe(CarLayers::mainCar);
  c.relay().onTriggerBegin(player);
  int steps = 0;
  for (; steps < 120; ++steps) {  // 2.4 s of physics steps
    c.step();
    c.relay().onTriggerContinue(player);
    if (steps == 10) {
      // Without the guard a gap of 30 would aim at 105.
      c.frame(0.25f);  // guarded: aims at 0.8 x the player's 100
      EXPECT_FLOAT_EQ(c.follower().followSpeed, 80.0f);
    }
  }
  // Catches at 0, about 1.0 and about 2.0 s.
  EXPECT_FLOAT_EQ(c.manager().countdownSeconds, 10.0f);
}

TEST(ChaseCar, ACatchBeforeTheStartStillCostsAndKeepsItsGuard) {
  Chase c;
  c.manager().countdownSeconds = 30.0f;
  c.relay().onTriggerBegin(c.probe(CarLayers::mainCar));
  EXPECT_FLOAT_EQ(c.manager().countdownSeconds, 25.0f);
  // Two seconds pass without the guard running down, since the game has not started, so the next
  // contact costs nothing.
  c.frames(120, kStep);
  EXPECT_FLOAT_EQ(c.chaseCar().guardSeconds(), 1.0f);
  c.relay().onTriggerBegin(c.probe(CarLayers::mainCar));
  EXPECT_FLOAT_EQ(c.manager().countdownSeconds, 25.0f);
  c.start();
  // 62 frames are about 1.03 s, just more than the guard's one second.
  c.frames(62, kStep);
  EXPECT_FLOAT_EQ(c.chaseCar().guardSeconds(), 0.0f);  // run out: exactly 0
}

}  // namespace
