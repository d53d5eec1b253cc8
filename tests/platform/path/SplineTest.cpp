/*
 * Tests the spline that turns control points into a curve measured by distance. A build takes the
 * points and whether they close into a loop; after it the curve is asked by distance or by
 * fraction of its length, and the answers are held against shapes with known results, such as
 * circles and straight lines, or against one another. Open curves hold at their ends and loops
 * wrap, so several checks run for both kinds.
 */
#include "platform/path/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Starts at (radius, 0, 0) and turns towards +z. The last point stops one gap short of the first,
// because a closed spline adds that gap itself.
std::vector<Vec3> circlePoints(float radius, int count) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * kPi * float(i) / float(count);
    points.emplace_back(radius * std::cos(a), 0.0f, radius * std::sin(a));
  }
  return points;
}

Spline makeSpline(const std::vector<Vec3>& points, bool closed) {
  Spline s;
  s.build(points, closed);
  return s;
}

// An uneven S-shaped road with a hill in it.
const std::vector<Vec3> kRoad = {{0, 0, 0}, {5, 0, 20}, {30, 2, 35}, {32, 6, 80}, {0, 3, 110}, {-40, 0, 120}};

struct CircleCase {
  float radius;
  int points;
};

class CircleLength : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleLength, IsWithinATenthOfAPercentOfTheCircumference) {
  const auto [radius, count] = GetParam();
  const Spline s = makeSpline(circlePoints(radius, count), true);
  const float expected = 2.0f * kPi * radius;
  EXPECT_NEAR(s.length(), expected, expected * 0.001f);
  // 0 and 1 are the same spot on a loop, but the span between them is the whole lap and not
  // nothing.
  EXPECT_FLOAT_EQ(s.lengthBetween(0.0f, 1.0f), s.length());
}

INSTANTIATE_TEST_SUITE_P(Radii, CircleLength,
                         ::testing::Values(CircleCase{1.0f, 12}, CircleCase{50.0f, 16}, CircleCase{400.0f, 24},
                                           CircleCase{400.0f, 64}));

TEST(Spline, PositionAtDistanceFollowsTheCircle) {
  const float radius = 50.0f;
  const Spline s = makeSpline(circlePoints(radius, 16), true);
  for (float d = 0.0f; d < s.length(); d += 7.3f) {
    const PathSample p = s.sampleAtDistance(d);
    const float angle = 2.0f * kPi * d / s.length();
    EXPECT_NEAR(p.position.x, radius * std::cos(angle), radius * 0.002f) << "at " << d;
    EXPECT_NEAR(p.position.z, radius * std::sin(angle), radius * 0.002f) << "at " << d;
    EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);
  }
}

TEST(Spline, ControlPointsSitAtTheirDistances) {
  const Spline s = makeSpline(kRoad, false);
  EXPECT_FLOAT_EQ(s.distanceAtControlPoint(0), 0.0f);
  EXPECT_FLOAT_EQ(s.distanceAtControlPoint(kRoad.size() - 1), s.length());
  float previous = -1.0f;
  for (std::size_t i = 0; i < kRoad.size(); ++i) {
    const float d = s.distanceAtControlPoint(i);
    EXPECT_GT(d, previous);
    previous = d;
    const Vec3 p = s.sampleAtDistance(d).position;
    EXPECT_NEAR(glm::length(p - kRoad[i]), 0.0f, 1e-3f) << "point " << i;
  }
  // One past the last point throws; unlike distances, an index is not held to the range.
  EXPECT_THROW(s.distanceAtControlPoint(kRoad.size()), std::out_of_range);
}

TEST(Spline, DistanceOnAStraightLineIsTheTravelledDistance) {
  // Unevenly spaced points on one line: the curve is the line itself, walked at unit speed.
  const Spline s = makeSpline({{0, 0, 0}, {3, 0, 0}, {10, 0, 0}, {11, 0, 0}, {30, 0, 0}}, false);
  EXPECT_NEAR(s.length(), 30.0f, 1e-3f);
  for (float d = 0.0f; d <= 30.0f; d += 0.7f) {
    const PathSample p = s.sampleAtDistance(d);
    EXPECT_NEAR(p.position.x, d, 2e-3f);
    EXPECT_NEAR(glm::length(p.direction - kRight), 0.0f, 1e-4f);
  }
}

// Length of the curve between two distances, measured along it in fine steps.
float measuredLength(const Spline& s, float from, float to) {
  // Straight pieces can only fall short of the curve; over a step of about 1.67 units, 32 of them
  // keep that loss far below the 0.5% allowed.
  constexpr int kSteps = 32;
  float total = 0.0f;
  Vec3 previous = s.sampleAtDistance(from).position;
  for (int k = 1; k <= kSteps; ++k) {
    const Vec3 p = s.sampleAtDistance(from + (to - from) * float(k) / kSteps).position;
    total += glm::length(p - previous);
    previous = p;
  }
  return total;
}

TEST(Spline, EqualDistanceStepsCoverEqualLengthsOfCurve) {
  for (bool closed : {false, true}) {
    const Spline s = makeSpline(kRoad, closed);
    const float step = 100.0f / 60.0f;
    for (float d = 0.0f; d + step < s.length(); d += step) {
      EXPECT_NEAR(measuredLength(s, d, d + step), step, step * 0.005f) << "closed " << closed << " at " << d;
    }
  }
}

TEST(Spline, DirectionIsTheUnitTangentAndUpIsSquareToIt) {
  const Spline s = makeSpline(kRoad, false);
  const float e = 0.01f;
  // Keeps a unit away from both ends, so that d - e and d + e stay on the curve and the secant is
  // centred on d.
  for (float d = 1.0f; d < s.length() - 1.0f; d += 3.1f) {
    const PathSample p = s.sampleAtDistance(d);
    const Vec3 secant = glm::normalize(s.sampleAtDistance(d + e).position - s.sampleAtDistance(d - e).position);
    EXPECT_NEAR(glm::length(p.direction), 1.0f, 1e-5f);
    EXPECT_GT(glm::dot(p.direction, secant), 0.9999f) << "at " << d;
    EXPECT_NEAR(glm::length(p.up), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(p.up, p.direction), 0.0f, 1e-5f);
    EXPECT_GT(p.up.y, 0.9f);  // a road with gentle hills stays upright
  }
}

TEST(Spline, UpOfAFlatPathIsWorldUp) {
  const Spline s = makeSpline(circlePoints(20.0f, 10), true);
  for (float f = 0.0f; f < 1.0f; f += 0.05f) {
    EXPECT_NEAR(glm::length(s.sampleAtFraction(f).up - kUp), 0.0f, 1e-5f);
  }
}

TEST(Spline, UpIsCarriedThroughAVerticalStretch) {
  // Level, then 40 units straight up, then level again. On the climb the direction is parallel to
  // world up, which cannot be made square to it, so the up has to come from the stretch before.
  const Spline s = makeSpline({{0, 0, 0}, {0, 0, 10}, {0, 20, 10}, {0, 40, 10}, {0, 40, 20}}, false);
  for (float d = 0.0f; d <= s.length(); d += 0.5f) {
    const PathSample p = s.sampleAtDistance(d);
    EXPECT_NEAR(glm::length(p.up), 1.0f, 1e-4f) << "at " << d;
    EXPECT_NEAR(glm::dot(p.up, p.direction), 0.0f, 1e-4f) << "at " << d;
  }
  // Climbing straight up, the up of the road points back the way it came from.
  const PathSample climb = s.sampleAtDistance(s.distanceAtControlPoint(2));
  EXPECT_LT(climb.up.z, -0.9f);
}

TEST(Spline, ClosedPathWraps) {
  const Spline s = makeSpline(kRoad, true);
  const float length = s.length();
  for (float d : {0.0f, 12.5f, 80.0f, length * 0.9f}) {
    for (float laps : {-2.0f, -1.0f, 1.0f, 3.0f}) {
      const Vec3 expected = s.sampleAtDistance(d).position;
      EXPECT_NEAR(glm::length(s.sampleAtDistance(d + laps * length).position - expected), 0.0f, 0.02f)
          << d << " + " << laps << " laps";
    }
  }
  EXPECT_FLOAT_EQ(s.wrapDistance(length), 0.0f);
  // 1.25 laps leave 0.25, and a quarter lap backwards from the start is 0.75.
  EXPECT_NEAR(s.fractionAtDistance(1.25f * length), 0.25f, 1e-5f);
  EXPECT_NEAR(s.fractionAtDistance(-0.25f * length), 0.75f, 1e-5f);
  // The end of the last segment is the first control point again.
  EXPECT_NEAR(glm::length(s.sampleAtDistance(length - 1e-3f).position - kRoad[0]), 0.0f, 0.01f);
}

TEST(Spline, FractionAndDistanceRoundTrip) {
  for (bool closed : {false, true}) {
    const Spline s = makeSpline(kRoad, closed);
    for (float f = 0.0f; f < 1.0f; f += 0.037f) {
      const float d = s.distanceAtFraction(f);
      EXPECT_NEAR(d, f * s.length(), 1e-3f);
      EXPECT_NEAR(s.fractionAtDistance(d), f, 1e-6f);
      // Works as an inverse because this road does not cross itself; at a crossing one position
      // would have two distances.
      EXPECT_NEAR(s.nearestDistance(s.sampleAtDistance(d).position), d, 0.01f) << "closed " << closed;
    }
  }
}

TEST(Spline, OpenPathStopsAtItsEnds) {
  const Spline s = makeSpline(kRoad, false);
  const float length = s.length();
  struct Case {
    float distance;
    Vec3 position;
    float fraction;
  };
  for (const Case& c : {Case{-5.0f, kRoad.front(), 0.0f}, Case{0.0f, kRoad.front(), 0.0f}, Case{length, kRoad.back(), 1.0f},
                        Case{length + 40.0f, kRoad.back(), 1.0f}}) {
    EXPECT_NEAR(glm::length(s.sampleAtDistance(c.distance).position - c.position), 0.0f, 1e-3f) << c.distance;
    EXPECT_FLOAT_EQ(s.fractionAtDistance(c.distance), c.fraction);
  }
  EXPECT_FLOAT_EQ(s.distanceAtFraction(1.7f), length);
  EXPECT_FLOAT_EQ(s.distanceAtFraction(-0.2f), 0.0f);
  // The open ends run on straight towards their neighbours.
  EXPECT_GT(glm::dot(s.sampleAtDistance(0.0f).direction, glm::normalize(kRoad[1] - kRoad[0])), 0.95f);
  EXPECT_GT(glm::dot(s.sampleAtDistance(length).direction, glm::normalize(kRoad[5] - kRoad[4])), 0.95f);
}

TEST(Spline, LengthBetweenFractions) {
  const Spline open = makeSpline(kRoad, false);
  const Spline loop = makeSpline(kRoad, true);
  struct Case {
    const Spline* spline;
    float from, to, share;
  };
  // An open curve clamps its fractions and ignores their order: 0.7 to 0.2 is 0.5, and -1 to 2 is
  // the whole. On the loop, 0.75 to 0.25 is half a lap whichever way round, and two equal
  // fractions give 0, not a full lap.
  for (const Case& c : {Case{&open, 0.0f, 1.0f, 1.0f}, Case{&open, 0.2f, 0.7f, 0.5f}, Case{&open, 0.7f, 0.2f, 0.5f},
                        Case{&open, -1.0f, 2.0f, 1.0f}, Case{&loop, 0.0f, 1.0f, 1.0f}, Case{&loop, 0.25f, 0.5f, 0.25f},
                        Case{&loop, 0.75f, 0.25f, 0.5f}, Case{&loop, 0.4f, 0.4f, 0.0f}}) {
    EXPECT_NEAR(c.spline->lengthBetween(c.from, c.to), c.share * c.spline->length(), 1e-3f)
        << c.from << ".." << c.to << (c.spline == &loop ? " closed" : " open");
  }
}

TEST(Spline, HintedLookupAgreesWithTheSearch) {
  const Spline s = makeSpline(kRoad, true);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> distance(-s.length(), 2.0f * s.length());
  std::uint32_t hint = 0;
  for (int i = 0; i < 2000; ++i) {
    const float d = distance(random);
    // Every third lookup gets an arbitrary hint, up to four past the sample count; the others
    // reuse what the last lookup left. A wrong or out-of-range hint may cost time but must not
    // change the answer, which is why the results are compared exactly.
    if (i % 3 == 0) hint = static_cast<std::uint32_t>(random() % (s.sampleCount() + 5));
    const PathSample a = s.sampleAtDistance(d, hint);
    const PathSample b = s.sampleAtDistance(d);
    ASSERT_EQ(a.position, b.position) << d;
    ASSERT_EQ(a.direction, b.direction) << d;
    // The hint left behind names a sample that has another after it, so hint and hint + 1 are both
    // in range.
    ASSERT_LT(hint, s.sampleCount() - 1);
  }
}

TEST(Spline, PoseLooksAlongThePathWithItsUp) {
  for (bool closed : {false, true}) {
    const Spline s = makeSpline(kRoad, closed);
    std::uint32_t hint = 0;
    for (float d = 0.0f; d < s.length(); d += 0.9f) {
      const PathSample exact = s.sampleAtDistance(d);
      const PathPose pose = s.poseAtDistance(d, hint);
      // The position must match exactly, while the rotation may turn away from the sampled
      // direction and up by as much as a degree.
      EXPECT_EQ(pose.position, exact.position);
      EXPECT_GT(glm::dot(pose.rotation * kForward, exact.direction), std::cos(glm::radians(1.0f))) << "at " << d;
      EXPECT_GT(glm::dot(pose.rotation * kUp, exact.up), std::cos(glm::radians(1.0f))) << "at " << d;
    }
  }
}

TEST(Spline, RepeatedPointsAreMerged) {
  std::vector<Vec3> doubled;
  for (const Vec3& p : kRoad) doubled.insert(doubled.end(), {p, p});
  const Spline plain = makeSpline(kRoad, false);
  const Spline merged = makeSpline(doubled, false);
  EXPECT_FLOAT_EQ(merged.length(), plain.length());
  // Indices still count the points as given, repeats included: in the doubled list 6 and 7 are
  // both the original point 3.
  EXPECT_FLOAT_EQ(merged.distanceAtControlPoint(7), plain.distanceAtControlPoint(3));

  std::vector<Vec3> repeatsStart = kRoad;
  // On a loop the last and first points are neighbours, so a repeated start is merged like any
  // other pair.
  repeatsStart.push_back(kRoad.front());
  EXPECT_FLOAT_EQ(makeSpline(repeatsStart, true).length(), makeSpline(kRoad, true).length());
}

TEST(Spline, TooFewPointsGiveAPointOfLengthZero) {
  const Spline none = makeSpline({}, false);
  // The two equal points merge into one, and a single point cannot loop, so closed() is false
  // though a loop was asked for.
  const Spline one = makeSpline({{4, 5, 6}, {4, 5, 6}}, true);
  for (const Spline* s : {&none, &one}) {
    EXPECT_EQ(s->length(), 0.0f);
    EXPECT_FALSE(s->closed());
    EXPECT_EQ(s->fractionAtDistance(10.0f), 0.0f);
    EXPECT_EQ(s->sampleAtDistance(3.0f).direction, kForward);
    EXPECT_EQ(s->sampleAtDistance(3.0f).up, kUp);
  }
  EXPECT_EQ(one.sampleAtFraction(0.5f).position, Vec3(4, 5, 6));
  EXPECT_EQ(one.distanceAtControlPoint(1), 0.0f);
}

TEST(Spline, ATwoPointLoopGoesThereAndBack) {
  const Spline s = makeSpline({{0, 0, 0}, {10, 0, 0}}, true);
  EXPECT_TRUE(s.closed());
  // Ten units out and ten back, so the half-way mark is the far point and both quarter marks are
  // near x = 5.
  EXPECT_NEAR(s.length(), 20.0f, 1e-3f);
  EXPECT_NEAR(s.sampleAtFraction(0.5f).position.x, 10.0f, 1e-3f);
  EXPECT_NEAR(s.sampleAtFraction(0.25f).position.x, 5.0f, 0.05f);
  EXPECT_NEAR(s.sampleAtFraction(0.75f).position.x, 5.0f, 0.05f);
}

}  // namespace
}  // namespace engine
