/*
 * Pins what a particle burst shows at a given age: where its particles start, how far they fly,
 * how they fade and when they vanish. Apart from the direction test, the tests start a burst with
 * play, usually move it on with advance, and read particles() to see the outcome. Tests that
 * compare two bursts index both with the same i, so they rely on equal settings giving particle i
 * the same direction and speed each time.
 */
#include "platform/fx/ParticleBurst.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace engine {
namespace {

TEST(ParticleBurst, DirectionsAreUnitAndSpreadOverTheWholeSphere) {
  for (int count : {1, 2, 7, 24, 100}) {
    Vec3 sum{0.0f};
    for (int i = 0; i < count; ++i) {
      const Vec3 d = burstDirection(i, count);
      EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f) << i << " of " << count;
      sum += d;
    }
    // An even spread has no preferred side once there are enough particles to spread.
    if (count >= 20) {
      // Unit vectors average to nearly zero only if they cancel out. Small counts are exempt
      // because they cannot: a single particle has a mean of length 1.
      EXPECT_LT(glm::length(sum / static_cast<float>(count)), 0.1f) << count;
    }
  }
}

TEST(ParticleBurst, ParticlesFlyOutAtTheirSpeedAndFadeUntilTheLifetimeEnds) {
  ParticleBurst burst;
  burst.play({.count = 24, .lifetime = 2.0f, .speed = 5.0f, .color = {1.0f, 0.5f, 0.0f, 1.0f}, .size = 0.3f});
  ASSERT_TRUE(burst.playing());
  ASSERT_EQ(burst.particles().size(), 24u);
  for (const Particle& p : burst.particles()) EXPECT_EQ(p.position, Vec3(0.0f));

  burst.advance(1.0f);
  for (const Particle& p : burst.particles()) {
    const float distance = glm::length(p.position);
    // Each particle may fly at 0.6 to 1 times the set speed, so after 1 s at speed 5 it is 3 to 5
    // units out.
    EXPECT_GE(distance, 0.6f * 5.0f - 1e-4f);
    EXPECT_LE(distance, 5.0f + 1e-4f);
    // Halfway through the 2 s lifetime alpha has dropped from 1 to 0.5. Green was set to 0.5 and
    // must still be that: the fade touches alpha only, and the size stays too.
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.size, 0.3f);
  }

  // The age is now exactly the lifetime, which already counts as over.
  burst.advance(1.0f);
  EXPECT_FALSE(burst.playing());
  EXPECT_TRUE(burst.particles().empty());
}

TEST(ParticleBurst, PathDoesNotDependOnTheFrameRate) {
  const BurstSettings settings{.count = 10, .lifetime = 3.0f, .speed = 2.0f, .gravity = 9.81f};
  ParticleBurst coarse;
  ParticleBurst fine;
  coarse.play(settings);
  fine.play(settings);
  coarse.advance(0.5f);
  // Thirty steps of 1/60 s add up to the single 0.5 s step, apart from float rounding, hence the
  // tolerance below.
  for (int i = 0; i < 30; ++i) fine.advance(0.5f / 30.0f);
  ASSERT_EQ(coarse.particles().size(), fine.particles().size());
  for (std::size_t i = 0; i < coarse.particles().size(); ++i)
    EXPECT_TRUE(glm::all(glm::epsilonEqual(coarse.particles()[i].position, fine.particles()[i].position, 1e-4f))) << i;
  // Gravity pulls every particle down by g t^2 / 2 from its straight flight.
  BurstSettings weightless = settings;
  // Only gravity differs between the two bursts, so subtracting their positions cancels the
  // straight flight and leaves the fall.
  weightless.gravity = 0.0f;
  ParticleBurst straight;
  straight.play(weightless);
  straight.advance(0.5f);
  for (std::size_t i = 0; i < coarse.particles().size(); ++i) {
    const Vec3 drop = coarse.particles()[i].position - straight.particles()[i].position;
    // With t = 0.5 s, t^2 is 0.25 and the fall is 0.5 * 9.81 * 0.25, about 1.23 units along -y.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(drop, Vec3(0.0f, -0.5f * 9.81f * 0.25f, 0.0f), 1e-4f))) << i;
  }
}

// Particles are placed when read: whether or not they were looked at in between, a read shows
// the burst at its current age, bit for bit.
TEST(ParticleBurst, AReadShowsTheCurrentAgeWhateverWasReadBefore) {
  const BurstSettings settings{.count = 12, .lifetime = 2.0f, .speed = 3.0f, .color = {1.0f, 1.0f, 1.0f, 1.0f}, .gravity = 4.0f};
  ParticleBurst once;
  once.play(settings);
  once.advance(0.5f);
  struct Case {
    const char* name;
    bool readAtStart, readBetween;
  };
  for (const Case& c : {Case{"never before", false, false}, Case{"at the start", true, false}, Case{"between steps", false, true},
                        Case{"at every step", true, true}}) {
    ParticleBurst watched;
    watched.play(settings);
    if (c.readAtStart) {
      ASSERT_EQ(watched.particles()[1].position, Vec3(0.0f)) << c.name;
    }
    // 0.25 and 0.5 are exact in binary, so two of these steps reach the same age as the one step
    // above and the results can be compared with ==.
    watched.advance(0.25f);
    if (c.readBetween) {
      // This read places the particles at 0.25 s; the next advance must make that placement out of
      // date.
      ASSERT_NE(watched.particles()[1].position, once.particles()[1].position) << c.name;
    }
    watched.advance(0.25f);
    ASSERT_EQ(watched.particles().size(), once.particles().size()) << c.name;
    for (std::size_t i = 0; i < once.particles().size(); ++i) {
      EXPECT_EQ(watched.particles()[i].position, once.particles()[i].position) << c.name << " " << i;
      // 1 - 0.5 / 2 = 0.75, also exact in a float.
      EXPECT_EQ(watched.particles()[i].color.a, 0.75f) << c.name << " " << i;
    }
    // Played again, it is back at the origin even though it was placed further out.
    watched.play(settings);
    EXPECT_EQ(watched.particles()[1].position, Vec3(0.0f)) << c.name;
    EXPECT_EQ(watched.particles()[1].color.a, 1.0f) << c.name;
  }
}

TEST(ParticleBurst, PlayingAgainRestartsFromTheOrigin) {
  ParticleBurst burst;
  burst.play({.count = 4, .lifetime = 1.0f});
  // Still short of the 1 s lifetime, so the second play replaces a burst that is running.
  burst.advance(0.9f);
  burst.play({.count = 8, .lifetime = 1.0f});
  EXPECT_FLOAT_EQ(burst.age(), 0.0f);
  ASSERT_EQ(burst.particles().size(), 8u);
  EXPECT_EQ(burst.particles()[3].position, Vec3(0.0f));
}

TEST(ParticleBurst, EmptyOrInstantBurstsShowNothing) {
  // A count or lifetime of zero or less is accepted by play but starts nothing, and advancing such
  // a burst must change nothing.
  const BurstSettings table[] = {{.count = 0}, {.count = -3}, {.count = 5, .lifetime = 0.0f}, {.count = 5, .lifetime = -1.0f}};
  for (const BurstSettings& settings : table) {
    ParticleBurst burst;
    burst.play(settings);
    EXPECT_FALSE(burst.playing());
    EXPECT_TRUE(burst.particles().empty());
    burst.advance(0.1f);
    EXPECT_TRUE(burst.particles().empty());
  }
}

TEST(ParticleBurst, StopEndsItAtOnce) {
  ParticleBurst burst;
  burst.play({.count = 5, .lifetime = 1.0f});
  burst.stop();
  // No advance comes in between: stop itself has to clear the particles.
  EXPECT_FALSE(burst.playing());
  EXPECT_TRUE(burst.particles().empty());
}

}  // namespace
}  // namespace engine
