/*
 * Checks how timed script lines turn into one touch list per frame. Each sample applies the lines
 * that have fallen due; a finger without one rests as Stationary, and a lifted finger is listed as
 * Ended for one frame before it leaves the list. A finger gets at most one change of phase per
 * frame, so a quick tap spreads over two.
 */
#include <gtest/gtest.h>

#include "platform/input/ScriptTouchSource.h"

namespace engine {
namespace {

using P = TouchPhase;

// Runs the script at 60 frames a second, summing the frame step as a frame clock does.
std::vector<TouchList> run(const char* text, int frames) {
  ScriptTouchSource source(TouchScript::parse(text, "test"));
  std::vector<TouchList> out(static_cast<size_t>(frames));
  // The first sample is at time 0, so frame f stands for f / 60 seconds.
  double time = 0.0;
  for (auto& list : out) {
    source.sample(time, list);
    time += 1.0 / 60.0;
  }
  return out;
}

// At 60 frames a second 0.5 s is frame 30 and 1 s is frame 60. The summed time may miss these
// values by a rounding error, and the lines must still land there.
TEST(ScriptTouchSource, LinesLandOnTheFrameOfTheirTimeAndFingersRestBetween) {
  const auto frames = run("0 down 100 200\n0.5 move 150 210\n1 up\n", 62);
  ASSERT_EQ(frames[0].count(), 1);
  EXPECT_EQ(frames[0][0].phase, P::Began);
  EXPECT_EQ(frames[0][0].position, Vec2(100, 200));
  for (int f = 1; f < 30; ++f) {
    ASSERT_EQ(frames[f].count(), 1) << f;
    EXPECT_EQ(frames[f][0].phase, P::Stationary) << f;
  }
  EXPECT_EQ(frames[30][0].phase, P::Moved);
  EXPECT_EQ(frames[30][0].deltaPosition, Vec2(50, 10));
  EXPECT_EQ(frames[31][0].phase, P::Stationary);
  EXPECT_EQ(frames[59][0].phase, P::Stationary);
  ASSERT_EQ(frames[60].count(), 1);
  EXPECT_EQ(frames[60][0].phase, P::Ended);
  EXPECT_EQ(frames[60][0].position, Vec2(150, 210));
  EXPECT_TRUE(frames[61].empty());
}

TEST(ScriptTouchSource, TwoFingersKeepTheirIdsAndOrder) {
  const auto frames = run("0.1 f1 down 10 10\n0.2 f0 down 20 20\n0.3 f1 up\n0.4 f0 move 30 20\n0.5 up\n", 40);
  // Adding 0.5 rounds to the nearest frame, as a plain cast could cut 11.999 down to 11.
  auto at = [&](double t) { return frames[static_cast<size_t>(t * 60 + 0.5)]; };
  ASSERT_EQ(at(0.2).count(), 2);
  // The order is that of touching down, not of the ids: finger 1 came first. Once it has left,
  // finger 0 moves up to index 0.
  EXPECT_EQ(at(0.2)[0].fingerId, 1);
  EXPECT_EQ(at(0.2)[0].phase, P::Stationary);
  EXPECT_EQ(at(0.2)[1].fingerId, 0);
  EXPECT_EQ(at(0.2)[1].phase, P::Began);
  ASSERT_EQ(at(0.3).count(), 2);
  EXPECT_EQ(at(0.3)[0].phase, P::Ended);
  ASSERT_EQ(at(0.4).count(), 1);
  EXPECT_EQ(at(0.4)[0].fingerId, 0);
  EXPECT_EQ(at(0.4)[0].phase, P::Moved);
  // The last script line names no finger and lifts finger 0.
  EXPECT_EQ(at(0.5)[0].phase, P::Ended);
  EXPECT_TRUE(at(0.55).empty());
}

// Frame 6 is at 0.1 s, before the tap, and by frame 7 at 0.117 s both lines are due. The up has to
// wait for frame 8, or the tap would begin and end unseen.
TEST(ScriptTouchSource, ATapShorterThanAFrameIsNotLost) {
  const auto frames = run("0.101 down 5 5\n0.105 up\n", 10);
  EXPECT_TRUE(frames[6].empty());
  ASSERT_EQ(frames[7].count(), 1);
  EXPECT_EQ(frames[7][0].phase, P::Began);
  ASSERT_EQ(frames[8].count(), 1);
  EXPECT_EQ(frames[8][0].phase, P::Ended);
  EXPECT_TRUE(frames[9].empty());
}

}  // namespace
}  // namespace engine
