/*
 * Steps a UIAnimationHelper through single frames and compares rates, placement, isPlaying and the
 * onFinished callback with values worked out by hand. Most tests fill the rig's tracks, call Play
 * and then step, which moves the world's clock before the helper's Update reads it. Update turns
 * the elapsed time into a rate for each property type, reads the track's curve there and writes
 * the result to the element, starting from a rest pose captured at the first Update. Two rules
 * shape most of the numbers: a pass finishes when a rate would go beyond its end, not when it
 * lands on it, and Replay resets the rates while the captured pose stays until Stop.
 */
#include "game/ui_transition/UIAnimationHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TweenRig.h"
#include "platform/math/Bits.h"

namespace Velmora::Quillet::Transition::test {
namespace {

using engine::Vec3;

// Relative to the rest pose, so a rate of 0.25 shows as y = -50.
UITweenData slideDown() { return track(PropertyType::Position, LoopMode::Once, 1.0f, 0.0f, {0, -200, 0}); }

// The rate grows by dt / duration, here 0.25 a frame, which is exact in binary, so the rates are
// compared with EXPECT_EQ. Frame 4 lands on 1 and still counts as playing; frame 5 would reach
// 1.25, is cut back to 1 and finishes.
TEST(UIAnimationHelper, WorkedExampleFrameByFrame) {
  TweenRig rig;
  rig.tracks = {slideDown()};
  int calls = 0;
  rig.helper.Play(
      PlayDirection::Forward, PlayMode::Replay, [&] { ++calls; }, 0.0f);
  const float rates[] = {0.25f, 0.5f, 0.75f, 1.0f};
  const float ys[] = {-50, -100, -150, -200};
  for (int f = 0; f < 4; ++f) {
    rig.step(0.25f);
    EXPECT_EQ(rig.rate(PropertyType::Position), rates[f]) << "frame " << f + 1;
    EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, ys[f]) << "frame " << f + 1;
    EXPECT_TRUE(rig.helper.isPlaying()) << "landing exactly on 1 has not finished, frame " << f + 1;
    EXPECT_EQ(calls, 0);
  }
  rig.step(0.25f);
  EXPECT_EQ(rig.rate(PropertyType::Position), 1.0f) << "1.25 is clamped";
  EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, -200.0f);
  EXPECT_FALSE(rig.helper.isPlaying());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(rig.helper.onFinished.empty()) << "the callback is cleared once it ran";
  rig.step(0.25f);
  EXPECT_EQ(calls, 1);
}

// A reverse replay starts at rate 1 and counts down. Mirrored, the easing curve at rate 0.75 gives
// 1 - 0.25² = 0.9375, so y is -187.5; read directly it would give 0.5625 and -112.5. The linear
// curve is its own mirror image, so there the progress equals the rate.
TEST(UIAnimationHelper, ReversePlayWithMirroredCurveRunsTheTrackBack) {
  for (const bool easing : {false, true}) {
    TweenRig rig;
    UITweenData t = slideDown();
    if (easing) t.curve = easeIn();
    rig.tracks = {t};
    rig.helper.Play(PlayDirection::Reverse, PlayMode::Replay, {}, 0.0f);
    const float rates[] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (int f = 0; f < 4; ++f) {
      rig.step(0.25f, /*evaluateReverse=*/true);
      const float r = rates[f];
      const float p = easing ? 1.0f - (1.0f - r) * (1.0f - r) : r;  // 1 - curve(1 - t)
      EXPECT_EQ(rig.rate(PropertyType::Position), r);
      EXPECT_NEAR(rig.rect.offsetFromAnchors.y, -200.0f * p, 1e-3f) << "easing " << easing << " frame " << f + 1;
    }
    rig.step(0.25f, true);
    EXPECT_FALSE(rig.helper.isPlaying());
    EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, 0.0f);
  }
}

// Frames of 0.25 s on a track of 0.8 s: each frame moves the rate by 0.3125 (exact in binary).
struct LoopCase {
  const char* name;
  LoopMode loop;
  float delay;
  PlayDirection dir;
  // The length of this list sets how many frames a case runs. Entries after finishesAt check that
  // a finished track stays put.
  std::vector<float> rates;  // after each frame
  int finishesAt;            // frame (1-based) whose update finishes, 0 for never
};

class LoopModes : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopModes, RatesFollowTheModeFrameByFrame) {
  const LoopCase& c = GetParam();
  TweenRig rig;
  rig.tracks = {track(PropertyType::Scale, c.loop, 0.8f, c.delay, {1, 1, 1})};
  rig.helper.Play(c.dir, PlayMode::Replay, {}, 0.0f);
  for (std::size_t f = 0; f < c.rates.size(); ++f) {
    // With a delay of 0.5 the first frame only waits; the second reaches the delay and moves the
    // rate by its whole step, hence 0 and then 0.3125.
    rig.step(0.25f);
    EXPECT_FLOAT_EQ(rig.rate(PropertyType::Scale), c.rates[f]) << "frame " << f + 1;
    const bool done = c.finishesAt != 0 && static_cast<int>(f) + 1 >= c.finishesAt;
    EXPECT_EQ(rig.helper.isPlaying(), !done) << "frame " << f + 1;
  }
}

const auto F = PlayDirection::Forward;
const auto R = PlayDirection::Reverse;

// Loop keeps the overshoot: 0.9375 + 0.3125 = 1.25 becomes 0.25, and backwards -0.25 becomes 0.75.
// Ping-pong counts to 2 in a cycle, with 1 to 2 as the way back, so 2.1875 becomes 0.1875. The
// delayed modes drop the overshoot, hold the end value and wait again; with a delay of 0 they give
// the same rates as the plain modes.
INSTANTIATE_TEST_SUITE_P(
    EachModeBothWays, LoopModes,
    ::testing::Values(
        LoopCase{"OnceForward", LoopMode::Once, 0, F, {0.3125f, 0.625f, 0.9375f, 1.0f, 1.0f}, 4},
        LoopCase{"OnceReverse", LoopMode::Once, 0, R, {0.6875f, 0.375f, 0.0625f, 0.0f}, 4},
        LoopCase{"LoopForward", LoopMode::Loop, 0, F, {0.3125f, 0.625f, 0.9375f, 0.25f, 0.5625f}, 0},
        LoopCase{"LoopReverse", LoopMode::Loop, 0, R, {0.6875f, 0.375f, 0.0625f, 0.75f, 0.4375f}, 0},
        // Rests at the end of the pass while the delay runs again, then restarts with the whole step.
        LoopCase{"DelayedLoopForward", LoopMode::DelayedLoop, 0.5f, F, {0.0f, 0.3125f, 0.625f, 0.9375f, 1.0f, 1.0f, 0.3125f}, 0},
        LoopCase{"DelayedLoopReverse", LoopMode::DelayedLoop, 0.5f, R, {1.0f, 0.6875f, 0.375f, 0.0625f, 0.0f, 0.0f, 0.6875f}, 0},
        LoopCase{"DelayedLoopWithoutDelayForward", LoopMode::DelayedLoop, 0, F, {0.3125f, 0.625f, 0.9375f, 0.25f, 0.5625f}, 0},
        LoopCase{"DelayedLoopWithoutDelayReverse", LoopMode::DelayedLoop, 0, R, {0.6875f, 0.375f, 0.0625f, 0.75f, 0.4375f}, 0},
        LoopCase{"PingPongForward", LoopMode::PingPong, 0, F, {0.3125f, 0.625f, 0.9375f, 1.25f, 1.5625f, 1.875f, 0.1875f}, 0},
        LoopCase{"PingPongReverse", LoopMode::PingPong, 0, R, {0.6875f, 0.375f, 0.0625f, 1.75f, 1.4375f}, 0},
        // After a delay a reverse ping-pong starts at the end of its cycle, 2.
        LoopCase{"PingPongReverseAfterDelay", LoopMode::PingPong, 0.5f, R, {1.0f, 1.6875f, 1.375f}, 0},
        LoopCase{"DelayedPingPongForward",
                 LoopMode::DelayedPingPong,
                 0.5f,
                 F,
                 {0.0f, 0.3125f, 0.625f, 0.9375f, 1.25f, 1.5625f, 1.875f, 0.0f, 0.0f, 0.3125f},
                 0},
        LoopCase{"DelayedPingPongReverse",
                 LoopMode::DelayedPingPong,
                 0.5f,
                 R,
                 {1.0f, 1.6875f, 1.375f, 1.0625f, 0.75f, 0.4375f, 0.125f, 0.0f, 0.0f, 1.6875f},
                 0},
        LoopCase{"DelayedPingPongWithoutDelayForward",
                 LoopMode::DelayedPingPong,
                 0,
                 F,
                 {0.3125f, 0.625f, 0.9375f, 1.25f, 1.5625f, 1.875f, 0.1875f},
                 0},
        LoopCase{"DelayedPingPongWithoutDelayReverse",
                 LoopMode::DelayedPingPong,
                 0,
                 R,
                 {0.6875f, 0.375f, 0.0625f, 1.75f, 1.4375f},
                 0}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// The rate runs up to 2, but the element sees a triangle: at 1.25 it is placed as at 0.75. The 0
// in the list is where the rate reaches 2 and wraps.
TEST(UIAnimationHelper, ApplyRunsAPingPongCycleForwardAndBack) {
  TweenRig rig;
  rig.tracks = {track(PropertyType::Position, LoopMode::PingPong, 1.0f, 0.0f, {100, 0, 0})};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  const float xs[] = {25, 50, 75, 100, 75, 50, 25, 0, 25};
  for (float x : xs) {
    rig.step(0.25f);
    EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.x, x);
  }
}

// The curve is read at |((r + 1) mod 2) - 1| of a track's rate r, to the bit: rates all over a
// ping-pong cycle, its turning points and the values next to them, forward and mirrored.
TEST(UIAnimationHelper, TheCurveIsReadAtATriangleWaveOfTheRate) {
  const engine::Curve curve({{0, 0, 0, 0}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}});
  // Includes the floats right next to 1 and 2, where a formula that rounds differently would show
  // first. 1e-9 is lost when 1 is added to it, so there the curve is read at exactly 0.
  const float rates[] = {0.0f, 1e-9f, 1e-4f, 0.3f, 0.5f, 0.7f, 0.99999994f, 1.0f, 1.0000001f, 1.3f, 1.5f, 1.7f, 1.9999999f, 2.0f};
  for (const bool reverse : {false, true})
    for (const float r : rates) {
      TweenRig rig;
      rig.tracks = {track(PropertyType::Position, LoopMode::PingPong, 1.0f, 0.0f, {1, 0, 0}, curve)};
      rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
      // Has to follow Play, because a replay sets the rates back to its own start.
      rig.helper.ResetTime(PlayDirection::Forward, r, 0.0f);
      rig.step(0.0f, reverse);  // a frame of no time applies the rate as it stands
      const float rate = rig.rate(PropertyType::Position);
      EXPECT_EQ(rate, r == 2.0f ? 0.0f : r) << "only the end of the cycle wraps";
      // For 1.3, u is 2.3, the remainder modulo 2 is 0.3 and |0.3 - 1| = 0.7. Keep the order of
      // operations: the comparison below is exact, and a simplified form could round differently.
      const float u = rate + 1.0f;
      const float t = std::fabs(std::clamp(u - 2.0f * std::floor(u / 2.0f), 0.0f, 2.0f) - 1.0f);
      const float p = reverse ? 1.0f - curve.evaluate(1.0f - t) : curve.evaluate(t);
      EXPECT_EQ(rig.rect.offsetFromAnchors.x, p) << "rate " << r << (reverse ? " mirrored" : "");
    }
}

// With onceOnly both tracks behave as Once: rate 1 on frame 4, clamped and finished on frame 5.
// Left to its own mode the ping-pong would stand at 1.25 by then and go on.
TEST(UIAnimationHelper, OnceOnlyTurnsLoopingTracksIntoOnePass) {
  TweenRig rig;
  rig.tracks = {track(PropertyType::Position, LoopMode::PingPong), track(PropertyType::Scale, LoopMode::Loop)};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  for (int f = 0; f < 4; ++f) rig.step(0.25f, false, /*onceOnly=*/true);
  EXPECT_TRUE(rig.helper.isPlaying());
  rig.step(0.25f, false, true);
  EXPECT_FALSE(rig.helper.isPlaying());
  EXPECT_EQ(rig.rate(PropertyType::Position), 1.0f);
}

TEST(UIAnimationHelper, DurationsBelowAHundredthCountAsAHundredth) {
  struct Case {
    float duration, dt;
    bool finishesOnFirstFrame;
  };
  for (const Case c : {Case{0.0f, 0.02f, true}, Case{0.005f, 0.02f, true}, Case{0.0f, 0.01f, false}, Case{0.0f, 0.005f, false}}) {
    TweenRig rig;
    rig.tracks = {track(PropertyType::Custom, LoopMode::Once, c.duration)};
    rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
    rig.step(c.dt);
    EXPECT_EQ(rig.helper.isPlaying(), !c.finishesOnFirstFrame) << "duration " << c.duration << " step " << c.dt;
  }
}

// No track holds the play back, yet Play does not finish it on the spot: the callback comes from
// the first Update.
TEST(UIAnimationHelper, AnEmptyListFinishesOnItsFirstUpdate) {
  TweenRig rig;
  int calls = 0;
  rig.helper.Play(
      PlayDirection::Forward, PlayMode::Replay, [&] { ++calls; }, 0.0f);
  EXPECT_TRUE(rig.helper.isPlaying());
  rig.step(0.1f);
  EXPECT_FALSE(rig.helper.isPlaying());
  EXPECT_EQ(calls, 1);
}

// Rates are kept for each property type, not for each track, so both tracks advance one slot. The
// second then writes the whole vector from the rest pose, 40 * 0.75 = 30, and nothing of the first
// track's x remains.
TEST(UIAnimationHelper, TracksOfOneTypeShareASlotAndTheLaterOneWrites) {
  TweenRig rig;
  rig.tracks = {track(PropertyType::Position, LoopMode::Once, 1.0f, 0.0f, {100, 0, 0}),
                track(PropertyType::Position, LoopMode::Once, 0.5f, 0.0f, {0, 40, 0})};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  rig.step(0.25f);
  EXPECT_FLOAT_EQ(rig.rate(PropertyType::Position), 0.75f) << "0.25 of the first plus 0.5 of the second";
  EXPECT_EQ(rig.rect.offsetFromAnchors, Vec3(0, 30, 0)) << "the later track's value is left";
}

// Skip puts the rate at the end and drops the play delay of 3, but the track's own 0.5 still
// counts. The element rests at -200 until that has passed, then the pass starts from 0.
TEST(UIAnimationHelper, SkipShowsTheEndWhileAnOwnDelayRunsThenPlaysAFullPass) {
  TweenRig rig;
  rig.tracks = {track(PropertyType::Position, LoopMode::Once, 1.0f, 0.5f, {0, -200, 0})};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Skip, {}, 3.0f);
  rig.step(0.25f);
  EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, -200.0f) << "the end value, the play delay ignored";
  rig.step(0.25f);
  EXPECT_FLOAT_EQ(rig.rate(PropertyType::Position), 0.25f) << "restarted at 0 with the whole step";
  EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, -50.0f);
}

// The play delay starts the clock at -0.5, so two frames of 0.25 only bring it to 0 and the
// track's own 0.25 is still to come: 0.75 s of waiting in total.
TEST(UIAnimationHelper, PlayDelayAddsToTheTrackDelay) {
  TweenRig rig;
  rig.tracks = {track(PropertyType::Position, LoopMode::Once, 1.0f, 0.25f, {0, -200, 0})};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.5f);
  for (int f = 0; f < 2; ++f) {
    rig.step(0.25f);
    EXPECT_EQ(rig.rate(PropertyType::Position), 0.0f) << "still waiting, frame " << f + 1;
  }
  rig.step(0.3f);  // the clock reaches 0.3, 0.05 past the delay: the step counts whole, plus the excess
  EXPECT_FLOAT_EQ(rig.rate(PropertyType::Position), 0.35f);
}

// PlayMode::Play keeps the rates, unlike Replay, so the slot still holds 1. The next step would go
// past it, which ends the new play on its first update without any visible movement.
TEST(UIAnimationHelper, PlayAfterAFinishedPassFinishesAtOnceWithTheNewCallback) {
  TweenRig rig;
  rig.tracks = {slideDown()};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  for (int f = 0; f < 5; ++f) rig.step(0.25f);
  ASSERT_FALSE(rig.helper.isPlaying());
  int calls = 0;
  rig.helper.Play(
      PlayDirection::Forward, PlayMode::Play, [&] { ++calls; }, 0.0f);
  rig.step(0.25f);
  EXPECT_FALSE(rig.helper.isPlaying());
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, -200.0f);
}

// Because the pose is read at the first Update and not in Play, a move between the two still
// counts: 20 - 200 * 0.25 = -30. A pose captured again by the second Play would start from that
// -30 instead of 20.
TEST(UIAnimationHelper, RestPoseIsCapturedAtTheFirstUpdateAndKeptUntilStop) {
  TweenRig rig;
  rig.tracks = {slideDown()};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  rig.rect.offsetFromAnchors = {10, 20, 0};  // moved after Play, before the first Update
  rig.step(0.25f);
  EXPECT_EQ(rig.helper.position, Vec3(10, 20, 0));
  EXPECT_EQ(rig.rect.offsetFromAnchors, Vec3(10, -30, 0));

  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);  // a second play without Stop
  rig.step(0.5f);
  EXPECT_EQ(rig.rect.offsetFromAnchors, Vec3(10, -80, 0)) << "animates from the same rest pose";

  rig.helper.Stop(false);
  EXPECT_EQ(rig.rect.offsetFromAnchors, Vec3(10, 20, 0)) << "Stop restores the rest pose";
  EXPECT_FALSE(rig.helper.m_Backuped);
  EXPECT_EQ(rig.rate(PropertyType::Position), 0.0f);
  EXPECT_EQ(rig.helper.playDirection, PlayDirection::Forward);
}

// No pose has been captured yet, so a Stop that wrote one regardless would overwrite the (5, 5, 0)
// set here.
TEST(UIAnimationHelper, StopBeforeAnyUpdateRestoresNothing) {
  TweenRig rig;
  rig.tracks = {slideDown()};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  rig.rect.offsetFromAnchors = {5, 5, 0};
  rig.helper.Stop(false);
  EXPECT_EQ(rig.rect.offsetFromAnchors, Vec3(5, 5, 0));
}

// The callback is cleared either way, so after a Stop without it the listener hears nothing more
// of this play.
TEST(UIAnimationHelper, StopInvokesTheCallbackOnlyWhenAsked) {
  for (const bool withCallback : {false, true}) {
    TweenRig rig;
    int calls = 0;
    rig.helper.Play(
        PlayDirection::Forward, PlayMode::Replay, [&] { ++calls; }, 0.0f);
    rig.helper.Stop(withCallback);
    EXPECT_EQ(calls, withCallback ? 1 : 0);
    EXPECT_TRUE(rig.helper.onFinished.empty());
    EXPECT_FALSE(rig.helper.isPlaying());
  }
}

// Update runs the callback first and clears onFinished afterwards. A Play made inside the callback
// registers its listener while the first is still running, and the clearing then removes it. The
// new play goes on, but code that chains plays this way can't count on being told of its end.
TEST(UIAnimationHelper, ACallbackRegisteredFromInsideTheCallbackIsLost) {
  TweenRig rig;
  rig.tracks = {track(PropertyType::Custom, LoopMode::Once, 0.1f)};
  int first = 0, second = 0;
  rig.helper.Play(
      PlayDirection::Forward, PlayMode::Replay,
      [&] {
        ++first;
        rig.helper.Play(
            PlayDirection::Forward, PlayMode::Replay, [&] { ++second; }, 0.0f);
      },
      0.0f);
  rig.step(0.2f);
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(rig.helper.isPlaying()) << "the new play runs";
  EXPECT_TRUE(rig.helper.onFinished.empty()) << "but its callback was cleared after the first returned";
  rig.step(0.2f);
  EXPECT_EQ(second, 0);
}

// The id returned by add is what remove needs. The rig has no tracks, so a single step finishes
// the play and runs the remaining listeners.
TEST(UIAnimationHelper, ListenersAddedToTheCallbackRunInOrderAndCanBeRemoved) {
  TweenRig rig;
  std::vector<int> order;
  rig.helper.Play(
      PlayDirection::Forward, PlayMode::Replay, [&] { order.push_back(1); }, 0.0f);
  rig.helper.onFinished.add([&] { order.push_back(2); });
  const auto id = rig.helper.onFinished.add([&] { order.push_back(3); });
  rig.helper.onFinished.add([&] { order.push_back(4); });
  rig.helper.onFinished.remove(id);
  rig.step(0.1f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
}

// The curve's 1.5 at its middle key is used as it is, giving -200 * 1.5 = -300. Clamping the
// progress to 1 would flatten overshooting curves.
TEST(UIAnimationHelper, ProgressIsNotClamped) {
  TweenRig rig;
  rig.tracks = {track(PropertyType::Position, LoopMode::Once, 1.0f, 0.0f, {0, -200, 0},
                      engine::Curve({{0, 0, 3, 3}, {0.5f, 1.5f, 0, 0}, {1, 1, -1, -1}}))};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  rig.step(0.5f);
  EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, -300.0f) << "beyond the target";
}

// Each track has its own slot, so all stand at 0.5 after one step. Relative ones add half their
// movement to the rest value: scale x is 2 - 0.5 = 1.5, width 100 + 10 = 110. A size has no z, so
// the 99 must leave no trace.
TEST(UIAnimationHelper, EachPropertyIsWrittenFromTheRestPose) {
  TweenRig rig;
  auto& group = rig.element.addComponent<engine::UiGroup>();
  group.alpha = 0.8f;
  rig.rect.sizeBeyondAnchors = {100, 50};
  rig.element.transform().setLocalScale({2, 2, 2});
  rig.element.transform().setWorldAngles({0, 0, 10});
  UITweenData absoluteAlpha = track(PropertyType::Alpha, LoopMode::Once, 1.0f, 0.0f, {0.0f, 0, 0});
  // An absolute track takes movement as the target, so alpha heads for 0; in a relative track the
  // same zero would mean no change.
  absoluteAlpha.relative = false;
  rig.tracks = {track(PropertyType::Rotation, LoopMode::Once, 1.0f, 0.0f, {0, 0, 80}),
                track(PropertyType::Scale, LoopMode::Once, 1.0f, 0.0f, {-1, 0, 1}),
                track(PropertyType::Size, LoopMode::Once, 1.0f, 0.0f, {20, -10, 99}), absoluteAlpha};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  rig.step(0.5f);
  EXPECT_NEAR(rig.element.transform().worldAngles().z, 50.0f, 1e-3f);
  EXPECT_EQ(rig.element.transform().localScale(), Vec3(1.5f, 2, 2.5f));
  EXPECT_EQ(rig.rect.sizeBeyondAnchors, engine::Vec2(110, 45));
  EXPECT_FLOAT_EQ(group.alpha, 0.4f) << "halfway from 0.8 to the absolute target 0";
  EXPECT_EQ(rig.helper.size, Vec3(100, 50, 0));
  EXPECT_FLOAT_EQ(rig.helper.alpha, 0.8f);

  rig.helper.Stop(false);
  EXPECT_NEAR(rig.element.transform().worldAngles().z, 10.0f, 1e-3f);
  EXPECT_EQ(rig.element.transform().localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(rig.rect.sizeBeyondAnchors, engine::Vec2(100, 50));
  EXPECT_FLOAT_EQ(group.alpha, 0.8f);
}

// From 350 to 10 the angle is blended as a plain number and passes 180 halfway, where the shortest
// turn would pass 0.
TEST(UIAnimationHelper, RotationAnglesAreInterpolatedEachOnItsOwn) {
  TweenRig rig;
  rig.element.transform().setWorldAngles({0, 350, 0});
  UITweenData turn = track(PropertyType::Rotation, LoopMode::Once, 1.0f, 0.0f, {0, 10, 0});
  turn.relative = false;
  rig.tracks = {turn};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  rig.step(0.5f);
  EXPECT_NEAR(rig.element.transform().worldAngles().y, 180.0f, 1e-2f) << "the long way, no wrapping";
}

TEST(UIAnimationHelper, WithoutARectangleOrGroupPositionIsLocalAndSizeAndAlphaOnlyTakeTime) {
  engine::World world;
  engine::SceneObject& plain = world.createObject("Plain");
  plain.transform().setLocalPosition({1, 2, 3});
  struct Target : engine::Component {
    ENGINE_COMPONENT(Target, 0)
  };
  Target& target = plain.addComponent<Target>();
  UIAnimationHelper helper;
  const std::vector<UITweenData> tracks = {track(PropertyType::Position, LoopMode::Once, 1.0f, 0.0f, {0, 0, 4}),
                                           track(PropertyType::Size, LoopMode::Once, 2.0f, 0.0f, {5, 5, 0}),
                                           track(PropertyType::Alpha, LoopMode::Once, 2.0f, 0.0f, {-1, 0, 0})};
  helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  world.frame(0.25f);
  helper.Update(target, tracks, true, false, false);
  EXPECT_EQ(plain.transform().localPosition(), Vec3(1, 2, 4));
  // After 1.25 s position is past its end while size and alpha stand at 0.625. Tracks with nothing
  // to write to still use up their time, so they keep the play going.
  for (int f = 0; f < 4; ++f) {
    world.frame(0.25f);
    helper.Update(target, tracks, true, false, false);
  }
  EXPECT_TRUE(helper.isPlaying()) << "the two-second tracks still run";
  EXPECT_EQ(helper.size, Vec3(0.0f));
  EXPECT_EQ(helper.alpha, 1.0f);
}

// The search happens at the first Update and its result is kept even when nothing was found. The
// late group therefore stays at 1 although the track has reached 0.5.
TEST(UIAnimationHelper, TheGroupIsLookedUpOnceAndNotRetried) {
  TweenRig rig;
  rig.tracks = {track(PropertyType::Alpha, LoopMode::Once, 1.0f, 0.0f, {-1, 0, 0})};
  rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  rig.step(0.25f);
  auto& late = rig.element.addComponent<engine::UiGroup>();
  rig.step(0.25f);
  EXPECT_EQ(late.alpha, 1.0f);
}

// The flag picks unscaled frame time, so a time scale of 0 holds back only the scaled variant.
TEST(UIAnimationHelper, ScaledTimeStandsStillAtTimeScaleZeroUnlessIgnored) {
  for (const bool ignore : {false, true}) {
    TweenRig rig;
    rig.tracks = {slideDown()};
    rig.world.time().timeScale = 0.0f;
    rig.helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
    rig.step(0.25f, false, false, ignore);
    EXPECT_EQ(rig.rate(PropertyType::Position), ignore ? 0.25f : 0.0f);
  }
}

}  // namespace
}  // namespace Velmora::Quillet::Transition::test

namespace Velmora::Quillet::Transition::test {
namespace {

// Rates do not depend on curves, so an element whose curves or key values are changed while it
// plays, and which is restarted, must be placed from then on exactly where an element that only
// ever had the new curves is placed: nothing read from the old keys lingers.
TEST(UIAnimationHelper, ChangedCurvesAndARestartPlaceTheElementFromTheNewKeys) {
  const engine::Curve overshoot({{0, 0, 0, 0}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}});
  const engine::Curve wave({{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {0.4f, -1, 0, 0}, {0.7f, 1, 0, 0}, {1, 0, 0, 0}});
  // Durations and loop modes are the same whichever curves are passed, so both rigs keep equal
  // rates and differ by their curves alone.
  auto tracksWith = [](const engine::Curve& position, const engine::Curve& rotation) {
    return std::vector<UITweenData>{track(PropertyType::Position, LoopMode::PingPong, 0.8f, 0.0f, {0, -40, 0}, position),
                                    track(PropertyType::Rotation, LoopMode::Loop, 1.3f, 0.0f, {0, 0, 15}, rotation)};
  };
  TweenRig changed, fresh;
  changed.tracks = tracksWith(overshoot, overshoot);
  fresh.tracks = tracksWith(wave, easeIn());
  for (TweenRig* rig : {&changed, &fresh}) rig->helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  // ASSERT returns from this lambda only; the frame loop carries on after a mismatch.
  auto expectSamePlace = [&](int frame) {
    ASSERT_EQ(changed.rect.offsetFromAnchors, fresh.rect.offsetFromAnchors) << "frame " << frame;
    ASSERT_TRUE(engine::sameBits(changed.element.transform().localRotation(), fresh.element.transform().localRotation()))
        << "frame " << frame;
  };
  for (int f = 0; f < 100; ++f) {
    // Before frame 20 the rigs have different curves and are not compared. From then on they must
    // agree at once, even without a restart.
    if (f == 20) changed.tracks = tracksWith(wave, easeIn());  // new curves mid-play
    if (f == 50) {
      // The same keys given other values, in place.
      for (TweenRig* rig : {&changed, &fresh})
        rig->tracks[0].curve = engine::Curve({{0, 0, 0, 0}, {0.5f, 3, 0, 0}, {1, 1, 0, 0}});
    }
    // Replay without Stop: the rates go back to 0, the rest pose from the first frame stays.
    if (f == 70) {
      for (TweenRig* rig : {&changed, &fresh}) rig->helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
    }
    for (TweenRig* rig : {&changed, &fresh}) rig->step(1.0f / 60.0f);
    if (f >= 20) expectSamePlace(f);
  }
  // Rules out rigs that agree because nothing moved. The restart leaves 30 steps, 0.5 s or rate
  // 0.625, where the last curve is well away from 0.
  EXPECT_NE(changed.rect.offsetFromAnchors.y, 0.0f) << "the element moved";
}

}  // namespace
}  // namespace Velmora::Quillet::Transition::test
