/*
 * Checks how a vibration is shown on screen as a glow at the edges and a shake. A length in
 * milliseconds picks a kind, whose look gives colour, thickness, shake and fade time. After
 * vibrate, strength stays at 1 for the motor's length and then falls to 0 over the fade, and apply
 * writes the effect into a DrawList. The tests pass the time in seconds by hand, so no real clock
 * is involved.
 */
#include "platform/render/VibrationFeedback.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

using Kind = VibrationFeedback::Kind;

TEST(VibrationFeedback, RunsAsLongAsTheMotorThenFadesAtItsKindsPace) {
  struct Case {
    std::int64_t ms;
    Kind kind;
  };
  // The game's lengths: a ram, a hit or catch, game over.
  for (const Case c : {Case{60, Kind::light}, Case{150, Kind::middle}, Case{720, Kind::heavy}}) {
    EXPECT_EQ(VibrationFeedback::kindOf(c.ms), c.kind) << c.ms;
    // Lengths are in milliseconds but times in seconds, so 150 becomes 0.15.
    const double motor = static_cast<double>(c.ms) / 1000.0, fade = VibrationFeedback::look(c.kind).fadeSeconds;
    VibrationFeedback f;
    EXPECT_EQ(f.strength(10.0), 0.0f) << "nothing before any vibration";
    EXPECT_EQ(f.kind(10.0), Kind::none);
    f.vibrate(c.ms, 10.0);
    EXPECT_EQ(f.kind(10.0), c.kind) << c.ms;
    EXPECT_EQ(f.strength(10.0), 1.0f) << c.ms;
    // The checks stay a millisecond off the turning points, where rounding could tip the result
    // either way.
    EXPECT_EQ(f.strength(10.0 + motor - 0.001), 1.0f) << c.ms;
    // The fade is linear: halfway through it, half the strength is left.
    EXPECT_NEAR(f.strength(10.0 + motor + fade * 0.5), 0.5f, 1e-3f) << c.ms;
    EXPECT_EQ(f.strength(10.0 + motor + fade + 0.001), 0.0f) << c.ms;
    EXPECT_EQ(f.kind(10.0 + motor + fade + 0.001), Kind::none) << c.ms;
  }
}

TEST(VibrationFeedback, AWeakerVibrationDuringAStrongerOneChangesNothingAnEqualOneLengthensIt) {
  VibrationFeedback f;
  f.vibrate(150, 1.0);
  f.vibrate(60, 1.1);  // a ram during a hit: the hit keeps showing, no longer than it would
  EXPECT_EQ(f.kind(1.12), Kind::middle);
  const double fade = VibrationFeedback::look(Kind::middle).fadeSeconds;
  // The hit ends at 1.15, while the ram alone would run to 1.1 + 0.06 = 1.16. Had it lengthened
  // the hit, some glow would still be left here.
  EXPECT_EQ(f.strength(1.15 + fade + 0.001), 0.0f);
  f.vibrate(150, 2.0);
  f.vibrate(150, 2.1);
  EXPECT_EQ(f.strength(2.24), 1.0f) << "the second one runs to 2.25";
  // It starts while the hit still runs and lasts until 2.2 + 0.72 = 2.92, so 2.9 below is still at
  // full strength.
  f.vibrate(720, 2.2);  // game over takes over
  EXPECT_EQ(f.kind(2.3), Kind::heavy);
  EXPECT_EQ(f.strength(2.9), 1.0f);
}

// Compares the looks with each other instead of fixing their values, so they can be tuned as long
// as these relations hold.
TEST(VibrationFeedback, ALightBuzzIsAThinCoolGlowWithoutAJoltAHitIsRedAndJoltsGameOverIsWiderStill) {
  const auto& light = VibrationFeedback::look(Kind::light);
  const auto& middle = VibrationFeedback::look(Kind::middle);
  const auto& heavy = VibrationFeedback::look(Kind::heavy);
  EXPECT_EQ(light.shake, 0.0f);
  EXPECT_GT(middle.shake, 0.0f);
  EXPECT_GT(heavy.shake, middle.shake);
  EXPECT_LT(light.thickness, middle.thickness);
  EXPECT_LT(middle.thickness, heavy.thickness);
  EXPECT_LT(light.color.a, middle.color.a) << "subtle";
  EXPECT_LT(light.color.r, light.color.b) << "a cool colour for a ram";
  EXPECT_GT(middle.color.r, 2.0f * middle.color.b) << "red for a hit";
  EXPECT_GT(heavy.color.r, 2.0f * heavy.color.b);
}

TEST(VibrationFeedback, EdgesGlowInTheKindsLookAndThePictureShakesOnlyWhileItRuns) {
  struct Case {
    std::int64_t ms;
    Kind kind;
  };
  for (const Case c : {Case{60, Kind::light}, Case{150, Kind::middle}, Case{720, Kind::heavy}}) {
    const auto& look = VibrationFeedback::look(c.kind);
    DrawList list;
    list.screenSize = {540, 960};
    QuadVertex hud;
    // Six vertices make up one quad that is already in the list; the bands must be added behind
    // it.
    list.ui.assign(6, hud);
    VibrationFeedback f;
    f.apply(list, 0.5);
    EXPECT_EQ(list.flash, 0.0f);
    EXPECT_EQ(list.shake, Vec2(0.0f));
    EXPECT_EQ(list.ui.size(), 6u) << "nothing added when still";

    f.vibrate(c.ms, 1.0);
    // 30 ms after the start, inside even the shortest vibration of 60 ms, so full strength is
    // expected for each kind.
    f.apply(list, 1.03);
    EXPECT_EQ(list.flash, 1.0f);
    // The shake is a fraction of the screen width. The factor 1.5 leaves room for a full shift on
    // both axes at once, about 1.41 times one axis.
    EXPECT_LE(glm::length(list.shake), look.shake * 540.0f * 1.5f) << c.ms;
    EXPECT_EQ(glm::length(list.shake) > 0.0f, look.shake > 0.0f) << c.ms;
    ASSERT_EQ(list.ui.size(), 6u + 4u * 6u) << "four edge bands after the HUD, so drawn over it";
    // The starting values are the opposite of what is expected, so the checks fail if no outer or
    // no inner vertex turns up.
    float outerAlpha = 0.0f, innerAlpha = 1.0f, innerReach = 0.0f;
    for (std::size_t i = 6; i < list.ui.size(); ++i) {
      const Vec3 p = list.ui[i].position;
      // Compares exactly, so the outer vertices must lie precisely on the border.
      const bool onEdge = p.x == 0.0f || p.y == 0.0f || p.x == 540.0f || p.y == 960.0f;
      if (onEdge) {
        outerAlpha = list.ui[i].color.a;
        EXPECT_EQ(list.ui[i].color.r, look.color.r) << c.ms;
      } else {
        innerAlpha = list.ui[i].color.a;
        innerReach = std::max(innerReach, std::min({p.x, p.y, 540.0f - p.x, 960.0f - p.y}));  // from the nearest edge
      }
      EXPECT_LT(list.ui[i].uv.x, 0.0f) << "solid";
    }
    EXPECT_EQ(outerAlpha, look.color.a) << c.ms;
    EXPECT_EQ(innerAlpha, 0.0f) << "the glow fades towards the middle";
    EXPECT_NEAR(innerReach, look.thickness * 540.0f, 0.01f) << c.ms;
  }
}

TEST(VibrationFeedback, StopEndsTheGlowAtOnceAndTheNextVibrationShowsAgain) {
  VibrationFeedback f;
  // Would run until 10.72, so the checks at 10.1 and the new buzz at 10.2 both fall within it.
  f.vibrate(720, 10.0);
  f.stop();
  EXPECT_EQ(f.strength(10.1), 0.0f);
  EXPECT_EQ(f.kind(10.1), Kind::none);
  DrawList list;
  f.apply(list, 10.1);
  EXPECT_EQ(list.flash, 0.0f);
  EXPECT_TRUE(list.ui.empty()) << "no glow drawn";
  f.vibrate(60, 10.2);
  EXPECT_EQ(f.kind(10.2), Kind::light) << "a ram's buzz right after shows, the stopped glow does not hold it back";
  EXPECT_EQ(f.strength(10.2), 1.0f);
}

}  // namespace
}  // namespace engine
