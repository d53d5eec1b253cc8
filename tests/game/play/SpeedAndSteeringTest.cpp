/*
 * Drives the play scene with a simulated finger and checks the speed, turn and sideways offset
 * that result. The play controller runs before the input component in a frame, so a touch or lift
 * reaches the speed step one frame late, whereas a new touch already steers in the same frame.
 * press() and release() each spend that frame, so the frame counts in the speed tests start after
 * it. Steering tests put the finger down themselves and choose the length of the frame.
 */
#include <gtest/gtest.h>

#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "game/vehicles/MainCar.h"
#include "platform/path/PathFollower.h"

namespace {

using gametest::GameScene;
using P = Manager::CarParameter;

// Frames of 1/64 s keep the speed arithmetic exact.
constexpr float kStep = 1.0f / 64.0f;

struct Drive : GameScene {
  explicit Drive(gametest::SceneOptions o = {}) : GameScene(o) { frame(kStep); }
  Manager& manager() { return *Manager::instance; }
  MainCar& car() { return component<MainCar>("Player"); }
  float followSpeed() { return component<engine::PathFollower>("Player").followSpeed; }
  float yaw() { return object("Player/CarParent/Car").transform().localAngles().y; }
  float lateral() { return object("Player/CarParent").transform().localPosition().x; }
  // A finger goes down; the speed step sees it from the next frame on.
  void press(float x = 540.0f) {
    // The default x of 540 is the middle of the 1080 wide range, so a speed test holds a finger
    // without steering.
    touches->tracker.down(0, {x, 900.0f});
    frame(kStep);
  }
  void release() {
    touches->tracker.up(0);
    frame(kStep);
  }
};

TEST(SpeedModel, HoldingAFingerAcceleratesFastThenSlowlyUpToTheLimit) {
  Drive d;
  EXPECT_EQ(d.manager().currentSpeed, 100.0f);
  d.press();
  // At 80 per second a frame adds 1.25, so 24 frames bring 100 to 130. At exactly 130 the fast
  // rate applies once more, giving 131.25; from there a frame adds 20/64 = 0.3125, and 27 of them
  // reach 139.6875, one frame short of 140.
  d.frames(24, kStep);
  EXPECT_EQ(d.manager().currentSpeed, 130.0f) << "3/8 s at 80 per second";
  d.frame(kStep);
  EXPECT_EQ(d.manager().currentSpeed, 131.25f) << "the step that crosses 130 is taken whole at the fast rate";
  d.frames(27, kStep);
  EXPECT_EQ(d.manager().currentSpeed, 139.6875f);
  d.frame(kStep);
  EXPECT_EQ(d.manager().currentSpeed, 140.0f);
  d.frames(30, kStep);
  EXPECT_EQ(d.manager().currentSpeed, 140.0f);
  EXPECT_EQ(d.followSpeed(), 140.0f);
}

TEST(SpeedModel, ReleasingAboveTheCruiseSpeedCoastsBackToItAndHolds) {
  Drive d;
  d.press();
  d.frames(80, kStep);
  ASSERT_EQ(d.manager().currentSpeed, 140.0f);
  d.release();  // the speed step of this frame still saw the finger
  EXPECT_EQ(d.manager().currentSpeed, 140.0f);
  d.frames(32, kStep);
  EXPECT_EQ(d.manager().currentSpeed, 130.0f) << "half a second at 20 per second";
  d.frames(60, kStep);
  EXPECT_EQ(d.manager().currentSpeed, 130.0f);
}

TEST(SpeedModel, ASlowDownHoldsTheSpeedBelowTheFloorUntilItEnds) {
  Drive d;
  d.manager().currentSpeed = P::minSpeed3;
  d.car().speeddownTime = 2.0f;  // the player car counts it down; here the test does
  d.frames(30, kStep);
  EXPECT_EQ(d.manager().currentSpeed, 40.0f);
  EXPECT_EQ(d.followSpeed(), 40.0f);
  d.car().speeddownTime = 0.0f;  // not positive: the floor applies again
  // With the floor back in force, the speed jumps from 40 to 100 in a single frame instead of
  // climbing.
  d.frame(kStep);
  EXPECT_EQ(d.manager().currentSpeed, 100.0f);
}

TEST(SpeedModel, AFingerHeldDuringASlowDownAcceleratesFromItsSpeed) {
  Drive d;
  d.manager().currentSpeed = 40.0f;
  d.car().speeddownTime = 2.0f;
  d.press();
  // 16 frames of 1.25 lift 40 to 60, still below the floor of 100 that the slow-down suspends.
  d.frames(16, kStep);
  EXPECT_EQ(d.manager().currentSpeed, 60.0f);
}

TEST(SpeedModel, TheTutorialPresetTopsOutAt120) {
  Drive d;
  P::SetForTutorialParameter3();
  d.press();
  d.frames(200, kStep);
  EXPECT_EQ(d.manager().currentSpeed, 120.0f);
}

TEST(Steering, TheFingersPositionTurnsAndShiftsTheCar) {
  struct Case {
    float x;
    bool tutorialPreset;
    float yaw;      // as read back, in [0, 360)
    float lateral;  // the carrier jumps onto its target with a 0.2 s frame
  };
  // Yaw is 15 degrees times the finger's distance from 540, divided by 540; the offset reaches its
  // limit at half that distance. For x = 675 the distance is 135, giving 3.75 degrees and 135/270
  // of 14, which is 7. For x = 270 the turn of -7.5 reads back as 352.5.
  const Case cases[] = {
      {1080.0f, false, 15.0f, 14.0f}, {810.0f, false, 7.5f, 14.0f},    {675.0f, false, 3.75f, 7.0f},
      {540.0f, false, 0.0f, 0.0f},    {270.0f, false, 352.5f, -14.0f}, {0.0f, false, 345.0f, -14.0f},
      {1080.0f, true, 15.0f, 5.5f},   {675.0f, true, 3.75f, 2.75f},    {0.0f, true, 345.0f, -5.5f},
  };
  for (const Case& c : cases) {
    Drive d;
    if (c.tutorialPreset) P::SetForTutorialParameter3();
    d.touches->tracker.down(0, {c.x, 300.0f});
    d.frame(0.2f);
    EXPECT_NEAR(d.yaw(), c.yaw, 1e-3f) << c.x;
    EXPECT_NEAR(d.lateral(), c.lateral, 1e-4f) << c.x;
    EXPECT_TRUE(d.manager().isTap);
    EXPECT_TRUE(d.manager().isGameStarted);
  }
}

TEST(Steering, TheCarrierApproachesItsTargetByFrameTimeTimesTheSideSpeed) {
  Drive d;
  d.touches->tracker.down(0, {1080.0f, 300.0f});
  d.frame(kStep);
  // 14 x (7.5 / 64)
  EXPECT_NEAR(d.lateral(), 1.640625f, 1e-5f);
  // A frame covers the same fraction of what is left, not of the full 14, so the second one moves
  // about 1.45 and ends near 3.09.
  d.frame(kStep);
  EXPECT_NEAR(d.lateral(), 1.640625f + (14.0f - 1.640625f) * (7.5f / 64.0f), 1e-4f);
}

TEST(Steering, ReleasedTheCarHoldsItsOffsetAndItsTurnRelaxes) {
  struct Case {
    float x;
    float firstRelaxedYaw;
  };
  // At 60 frames per second: a right turn shrinks to 15/60, a left one (345) to 345/60 first.
  const Case cases[] = {{1080.0f, 0.25f}, {0.0f, 5.75f}};
  for (const Case& c : cases) {
    Drive d;
    d.touches->tracker.down(0, {c.x, 300.0f});
    d.frame(1.0f / 60.0f);
    // One frame covers 7.5/60 of the way to 14 or -14, so the offset is about 1.75 to either side.
    // Being neither centred nor at the limit, it would show a drift in both directions.
    const float offset = d.lateral();
    d.touches->tracker.up(0);
    d.frame(1.0f / 60.0f);  // the play controller still saw the finger this frame
    d.frame(1.0f / 60.0f);
    EXPECT_NEAR(d.yaw(), c.firstRelaxedYaw, 1e-3f) << c.x;
    d.frame(1.0f / 60.0f);
    EXPECT_NEAR(d.yaw(), c.firstRelaxedYaw / 60.0f, 1e-3f) << c.x;
    EXPECT_EQ(d.lateral(), offset);
    EXPECT_FALSE(d.manager().isTap);
  }
}

TEST(Steering, InContactWithTrafficTouchingCountsButNeitherTurnsNorShifts) {
  Drive d;
  d.car().collisioningTime = 1.0f;
  d.touches->tracker.down(0, {1000.0f, 300.0f});
  d.frame(kStep);
  d.touches->tracker.move(0, {1080.0f, 300.0f});
  d.frame(kStep);
  EXPECT_TRUE(d.manager().isTap);
  EXPECT_TRUE(d.manager().isGameStarted);
  // Added after this frame's decay: the play controller runs before the input component.
  EXPECT_FLOAT_EQ(d.manager().totalMoveLength, 80.0f / 1080.0f);
  EXPECT_EQ(d.yaw(), 0.0f);
  EXPECT_EQ(d.lateral(), 0.0f);
}

TEST(Steering, FingerTravelNeverExceedsOne) {
  Drive d;
  d.touches->tracker.down(0, {0.0f, 300.0f});
  d.frame(kStep);
  for (int i = 0; i < 6; ++i) {
    // Each move crosses the full width and would add 1, so without a limit the sum would pass 1
    // from the second move on.
    d.touches->tracker.move(0, {i % 2 ? 0.0f : 1080.0f, 300.0f});
    d.frame(kStep);
    EXPECT_LE(d.manager().totalMoveLength, 1.0f);
  }
  // The play controller decays it by a frame before the finger adds its full width back.
  EXPECT_EQ(d.manager().totalMoveLength, 1.0f);
}

TEST(Steering, AfterTheEndTouchingOnlyMarksTheGameStarted) {
  Drive d;
  d.world.loadScene("Play");  // a normal attempt
  d.frame(kStep);
  Manager& m = d.manager();
  m.countdownSeconds = 0.01f;
  m.isGameStarted = true;
  m.isAllOtherCarGenerated = true;
  d.frame(0.02f);
  ASSERT_TRUE(m.gameEnded());
  // Cleared by hand so that the true seen below can only come from the new touch.
  m.isGameStarted = false;
  d.touches->tracker.down(0, {1080.0f, 300.0f});
  d.frame(0.02f);
  EXPECT_TRUE(m.isGameStarted);
  EXPECT_FALSE(m.isTap);
  EXPECT_EQ(m.totalMoveLength, 0.0f);
  EXPECT_EQ(d.yaw(), 0.0f);
  EXPECT_EQ(d.lateral(), 0.0f);
}

TEST(Steering, TheFirstTouchStartsTheCountdown) {
  Drive d;
  Manager& m = d.manager();
  m.countdownSeconds = 10.0f;
  m.isAllOtherCarGenerated = true;
  d.frames(30, kStep);
  EXPECT_EQ(m.countdownSeconds, 10.0f) << "without a touch the tutorial never starts";
  d.press();
  // These 32 frames take off exactly 0.5 s; the frame inside press() takes nothing, because the
  // controller has run before the touch starts the game.
  d.frames(32, kStep);
  EXPECT_EQ(m.countdownSeconds, 9.5f);
}

}  // namespace
