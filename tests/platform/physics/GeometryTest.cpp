#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "CaseName.h"
#include "Placement.h"
#include "platform/math/Bits.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Geometry.h"

namespace engine {
namespace {

constexpr float kEps = 1e-5f;
// A unit-half-extent box turned by 45 degrees reaches this far from its centre along the two axes
// it is turned in.
constexpr float kRoot2 = 1.41421356f;
const float kInf = std::numeric_limits<float>::infinity();

void expectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A quarter turn about y swaps the reach along x and z, so half extents (1, 2, 3) become (3, 2, 1)
// in the world. Around the centre (1, 2, 3) that gives -2 to 4 in x, 0 to 4 in y and 2 to 4 in z.
TEST(Obb, AxesFollowTheRotationAndBoundsEncloseTheCorners) {
  const Obb box = makeObb(Vec3(1, 2, 3), Vec3(1, 2, 3), fromEuler(0, 90, 0));
  expectNear(box.axis[0], Vec3(0, 0, -1));  // left-handed: +90 about y turns x to -z
  expectNear(box.axis[2], Vec3(1, 0, 0));
  const Aabb b = boundsOf(box);
  expectNear(b.min, Vec3(1 - 3, 0, 3 - 1));
  expectNear(b.max, Vec3(1 + 3, 4, 3 + 1));

  const Aabb diamond = boundsOf(makeObb(Vec3(0), Vec3(1, 1, 1), fromEuler(0, 45, 0)));
  expectNear(diamond.max, Vec3(kRoot2, 1, kRoot2));
}

// A negative size describes the same box as a positive one, and later code can then rely on half
// extents that are not below zero.
TEST(Obb, NegativeHalfExtentsAreTakenByMagnitude) {
  const Obb box = makeObb(Vec3(0), Vec3(-1, 2, -3), identityRotation());
  expectNear(box.halfExtents, Vec3(1, 2, 3));
}

// The base half extent is 0.5, so a scale of 4 gives 2 and a mirrored scale of -2 gives 1. In the
// flattened case the y column is zero and holds no direction, yet the box must still have a unit y
// axis perpendicular to the others.
TEST(Obb, FromAMatrixTakesScaleIntoTheExtentsAndStaysOrthonormal) {
  const struct {
    Vec3 scale;
    Vec3 expectedHalf;
  } cases[] = {
      {Vec3(2, 3, 4), Vec3(1, 1.5f, 2)},
      {Vec3(-2, 1, 1), Vec3(1, 0.5f, 0.5f)},  // mirrored
      {Vec3(1, 0, 1), Vec3(0.5f, 0, 0.5f)},   // flattened to nothing along y
  };
  for (const auto& c : cases) {
    const Obb box = makeObb(test::placement(Vec3(10, 20, 30), c.scale, Vec3(5, 6, 7)), Vec3(0), Vec3(0.5f));
    expectNear(box.center, Vec3(5, 6, 7));
    expectNear(box.halfExtents, c.expectedHalf);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(glm::length(box.axis[i]), 1.0f, 1e-5f);
      // Pairing each axis with the next, wrapping round at the end, covers all three pairs.
      EXPECT_NEAR(glm::dot(box.axis[i], box.axis[(i + 1) % 3]), 0.0f, 1e-5f);
    }
  }
}

// The box from a matrix written out on glm's vectors, one component at a time: contacts are
// decided on the made box, so it must keep these bits however it is computed.
Obb componentWiseBox(const Mat4& m, const Vec3& localCenter, const Vec3& localHalfExtents) {
  Obb box;
  box.center = Vec3(m * Vec4(localCenter, 1.0f));
  const Vec3 column[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
  float length[3];
  for (int i = 0; i < 3; ++i) {
    length[i] = glm::length(column[i]);
    box.halfExtents[i] = std::fabs(localHalfExtents[i]) * length[i];
  }
  const Vec3 fallback[3] = {kRight, kUp, kForward};
  for (int i = 0; i < 3; ++i) {
    Vec3 a = length[i] > 1e-12f ? column[i] : fallback[i];
    for (int k = 0; k < i; ++k) a -= box.axis[k] * glm::dot(a, box.axis[k]);
    float len = glm::length(a);
    if (len < 1e-6f) {
      a = i == 2 ? glm::cross(box.axis[0], box.axis[1]) : glm::cross(box.axis[0], std::fabs(box.axis[0].x) < 0.9f ? kRight : kUp);
      len = glm::length(a);
    }
    box.axis[i] = a / len;
  }
  return box;
}

bool sameBox(const Obb& a, const Obb& b) {
  return sameBits(a.center, b.center) && sameBits(a.halfExtents, b.halfExtents) && sameBits(a.axis[0], b.axis[0]) &&
         sameBits(a.axis[1], b.axis[1]) && sameBits(a.axis[2], b.axis[2]);
}

TEST(Obb, FromAMatrixKeepsTheBitsOfTheComponentWiseForm) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> angle(0.0f, 360.0f);
  std::uniform_real_distribution<float> logScale(-3.0f, 3.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int i = 0; i < 20000; ++i) {
    const Vec3 scale(std::pow(10.0f, logScale(random)) * (unit(random) < 0 ? -1.0f : 1.0f), std::pow(10.0f, logScale(random)),
                     std::pow(10.0f, logScale(random)));
    Mat4 m = test::placement({angle(random), angle(random), angle(random)}, scale,
                             Vec3(unit(random), unit(random), unit(random)) * 1e4f);
    // Skewed by a parent's uneven scale, or columns scaled to nothing or made parallel.
    if (i % 4 == 1) m = test::placement({angle(random), 0.0f, angle(random)}, Vec3(1.0f, 3.0f, 0.5f), Vec3(0.0f)) * m;
    if (i % 7 == 2) m[i % 3] = Vec4(0.0f);
    if (i % 11 == 3) m[1] = m[0] * 2.0f;
    if (i % 13 == 4) m[2] = m[0] + m[1];
    if (i % 17 == 5) m[0] = Vec4(1e-7f, 0.0f, 0.0f, 0.0f);
    if (i % 19 == 6) m[i % 3] = Vec4(0.0f, 1e-12f, 0.0f, 0.0f);  // exactly as long as a column that counts
    const Vec3 center(unit(random), unit(random), unit(random));
    const Vec3 half(unit(random) * 3.0f, unit(random), unit(random) * 5.0f);
    ASSERT_TRUE(sameBox(makeObb(m, center, half), componentWiseBox(m, center, half))) << "case " << i;
  }
}

// The bounds written out on glm's vectors: the contact pre-check and ray casts read them.
Aabb componentWiseBounds(const Obb& box) {
  const Vec3& h = box.halfExtents;
  const Vec3 r = glm::abs(box.axis[0]) * h.x + glm::abs(box.axis[1]) * h.y + glm::abs(box.axis[2]) * h.z;
  return {box.center - r, box.center + r};
}

TEST(Obb, BoundsKeepTheBitsOfTheComponentWiseForm) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> angle(0.0f, 360.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float odd[] = {0.0f, -0.0f, nan, -nan, kInf, -kInf, 1e-45f, -1e-45f, 3e38f};
  for (int i = 0; i < 20000; ++i) {
    Obb box = makeObb(test::placement({angle(random), angle(random), angle(random)}, Vec3(1),
                                      Vec3(unit(random), unit(random), unit(random)) * 1e5f),
                      Vec3(0), Vec3(unit(random), unit(random), unit(random)) * 10.0f);
    // Components the arithmetic treats apart: signed zeros (glm keeps -0 as its magnitude),
    // NaNs of either sign, infinities, the smallest and the largest floats.
    if (i % 3 == 1) box.axis[i % 9 / 3][i % 3] = odd[i % 9];
    if (i % 5 == 2) box.center[i % 3] = odd[(i / 5) % 9];
    if (i % 7 == 3) box.halfExtents[i % 3] = odd[(i / 7) % 9];
    if (i % 11 == 4) box.axis[0] = box.axis[1] = box.axis[2] = Vec3(-0.0f);
    const Aabb got = boundsOf(box);
    const Aabb want = componentWiseBounds(box);
    // Which of two NaNs a sum passes on is the compiler's choice (it may swap the terms), so a
    // NaN matches any NaN; every other value must keep its bits, the sign of a zero too.
    const auto same = [](float a, float b) { return sameBits(a, b) || (std::isnan(a) && std::isnan(b)); };
    for (int k = 0; k < 3; ++k)
      ASSERT_TRUE(same(got.min[k], want.min[k]) && same(got.max[k], want.max[k])) << "case " << i << " axis " << k;
  }
}

bool encloses(const Aabb& outer, const Aabb& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z && outer.max.x >= inner.max.x &&
         outer.max.y >= inner.max.y && outer.max.z >= inner.max.z;
}

TEST(EnclosingBounds, EncloseTheMadeBoxesBoundsAndStayCloseToThem) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(0.0f, 360.0f);
  std::uniform_real_distribution<float> logScale(-2.0f, 2.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int placed = 0;
  for (int i = 0; i < 20000; ++i) {
    const auto sign = [&] { return unit(random) < 0.0f ? -1.0f : 1.0f; };
    Vec3 scale(sign() * std::pow(10.0f, logScale(random)), sign() * std::pow(10.0f, logScale(random)),
               sign() * std::pow(10.0f, logScale(random)));
    if (i % 3 == 0) scale = Vec3(scale.x);                                // uniform, as most objects are
    const float reach = std::pow(10.0f, 1.5f * logScale(random) + 2.0f);  // up to a million away
    Mat4 m = test::placement({angle(random), angle(random), angle(random)}, scale,
                             Vec3(unit(random), unit(random), unit(random)) * reach);
    // Every fourth sits under a parent: skewed when the parent's scale is not uniform.
    if (i % 4 == 1)
      m = test::placement({angle(random), angle(random), 0.0f}, Vec3(1.0f, 1.0f + unit(random) * 0.5f, 1.0f),
                          Vec3(unit(random) * 50.0f)) *
          m;
    const Vec3 center(unit(random), unit(random), unit(random));
    const Vec3 half(unit(random) * 3.0f, unit(random), unit(random) * 5.0f);
    const auto around = enclosingBounds(m, center, half);
    if (i % 4 != 1) {
      ASSERT_TRUE(around) << "a rotation and a scale do not skew: case " << i;
    }
    if (!around) continue;
    ++placed;
    const Aabb exact = boundsOf(makeObb(m, center, half));
    ASSERT_TRUE(encloses(*around, exact)) << "case " << i;
    // Close enough to keep the broad phase's pairs few.
    const Vec3 looser = around->extents() - exact.extents();
    const float size = glm::length(exact.extents()) + 1e-3f * glm::length(exact.center());
    EXPECT_LE(std::max({looser.x, looser.y, looser.z}), 0.05f * size) << "case " << i;
  }
  EXPECT_GT(placed, 15000);
}

struct RefusedPlacement {
  const char* name;
  Mat4 matrix;
  Vec3 half;
};

// The y axis leans a tenth towards x, which is enough skew for the quick bound to be refused.
Mat4 sheared() {
  Mat4 m(1.0f);
  m[1] = Vec4(0.1f, 1.0f, 0.0f, 0.0f);
  return m;
}
// Replaces one column of the identity: 0 to 2 are the axes with their scale, 3 is the position.
Mat4 withColumn(int column, const Vec4& value) {
  Mat4 m(1.0f);
  m[column] = value;
  return m;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const RefusedPlacement kRefused[] = {
    {"sheared", sheared(), Vec3(1)},
    {"flattened to nothing", withColumn(1, Vec4(0.0f)), Vec3(1)},
    {"NaN in the rotation", withColumn(2, Vec4(0, kNaN, 1, 0)), Vec3(1)},
    {"infinite position", withColumn(3, Vec4(kInf, 0, 0, 1)), Vec3(1)},
    {"NaN size", Mat4(1.0f), Vec3(1, kNaN, 1)},
    {"huge scale", withColumn(0, Vec4(1e7f, 0, 0, 0)), Vec3(1)},
    // The margin takes the low side past the largest float; the high side stays finite.
    {"at the edge of the floats", withColumn(3, Vec4(-3.4028e38f, 0, 0, 1)), Vec3(1)},
};

class EnclosingBoundsRefusal : public ::testing::TestWithParam<RefusedPlacement> {};

// The refusal is an empty result, not a bound that might be too small.
TEST_P(EnclosingBoundsRefusal, LeavesItToTheMadeBox) {
  EXPECT_FALSE(enclosingBounds(GetParam().matrix, Vec3(0), GetParam().half));
}

INSTANTIATE_TEST_SUITE_P(Cases, EnclosingBoundsRefusal, ::testing::ValuesIn(kRefused), test::CaseName());

// The gaps in the table come from adding both boxes' reach along x. A straight box reaches 1 and
// one turned by 45 degrees 1.414, so a corner meets a face at 2.414 and two turned boxes meet at
// 2.828; the cases sit 0.01 or 0.02 to either side.
struct OverlapCase {
  const char* name;
  Vec3 centerB;
  Vec3 eulerA;
  Vec3 eulerB;
  bool overlapping;
};

// Unit-half-extent boxes; A at the origin.
const OverlapCase kOverlapCases[] = {
    {"same place", Vec3(0), Vec3(0), Vec3(0), true},
    {"apart along x", Vec3(2.01f, 0, 0), Vec3(0), Vec3(0), false},
    {"faces touching", Vec3(2, 0, 0), Vec3(0), Vec3(0), true},
    {"corner of B short of A", Vec3(1 + kRoot2 + 0.01f, 0, 0), Vec3(0), Vec3(0, 45, 0), false},
    {"corner of B into A", Vec3(1 + kRoot2 - 0.01f, 0, 0), Vec3(0), Vec3(0, 45, 0), true},
    // Only the cross product of A's z edge and B's y edge separates these two.
    {"edges apart", Vec3(2 * kRoot2 + 0.02f, 0, 0), Vec3(0, 0, 45), Vec3(0, 45, 0), false},
    {"edges crossing", Vec3(2 * kRoot2 - 0.02f, 0, 0), Vec3(0, 0, 45), Vec3(0, 45, 0), true},
    {"stacked, tilted", Vec3(0, 2.3f, 0), Vec3(0), Vec3(30, 0, 20), true},
    {"far above", Vec3(0, 5, 0), Vec3(10, 20, 30), Vec3(40, 50, 60), false},
};

class ObbOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Swapping the boxes must not change the verdict, although it swaps whose axes are tried first.
TEST_P(ObbOverlap, MatchesTheExpectedVerdictBothWays) {
  const OverlapCase& c = GetParam();
  const Obb a = makeObb(Vec3(0), Vec3(1), fromEuler(c.eulerA));
  const Obb b = makeObb(c.centerB, Vec3(1), fromEuler(c.eulerB));
  EXPECT_EQ(overlaps(a, b), c.overlapping);
  EXPECT_EQ(overlaps(b, a), c.overlapping);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObbOverlap, ::testing::ValuesIn(kOverlapCases), test::CaseName());

TEST(ObbClosestPoint, ClampsOntoTheRotatedBoxAndKeepsInsidePoints) {
  // After the turn the box reaches 3 along world x and 1 along z, so it spans x 7 to 13, y -2 to 2
  // and z -1 to 1.
  const Obb box = makeObb(Vec3(10, 0, 0), Vec3(1, 2, 3), fromEuler(0, 90, 0));
  const struct {
    Vec3 p;
    Vec3 expected;
  } cases[] = {
      {Vec3(10.5f, 1, 0.5f), Vec3(10.5f, 1, 0.5f)},  // inside
      {Vec3(20, 0, 0), Vec3(13, 0, 0)},              // beyond the local z face (world +x)
      {Vec3(10, 9, 9), Vec3(10, 2, 1)},              // towards an edge: y and local -x clamp
      {Vec3(0, -9, -9), Vec3(7, -2, -1)},            // a corner
  };
  for (const auto& c : cases) expectNear(closestPoint(box, c.p), c.expected);
}

// The distance and normal have meaning for hits; rows that miss fill them with zeros that are not
// read.
struct RayCase {
  const char* name;
  Ray ray;
  float maxDistance;
  bool hits;
  float distance;
  Vec3 normal;
};

// Against a box at (0, 0, 10) with half extents (1, 1, 2), turned 90 degrees about y so its
// local z runs along world x.
const RayCase kRayCases[] = {
    {"head on", {Vec3(0), Vec3(0, 0, 1)}, kInf, true, 9.0f, Vec3(0, 0, -1)},
    {"unnormalised direction", {Vec3(0), Vec3(0, 0, 5)}, kInf, true, 9.0f, Vec3(0, 0, -1)},
    {"from the side", {Vec3(-10, 0.5f, 10.5f), Vec3(1, 0, 0)}, kInf, true, 8.0f, Vec3(-1, 0, 0)},
    {"from above", {Vec3(1, 5, 10), Vec3(0, -1, 0)}, kInf, true, 4.0f, Vec3(0, 1, 0)},
    {"too short", {Vec3(0), Vec3(0, 0, 1)}, 8.9f, false, 0, Vec3(0)},
    {"exactly long enough", {Vec3(0), Vec3(0, 0, 1)}, 9.0f, true, 9.0f, Vec3(0, 0, -1)},
    {"pointing away", {Vec3(0), Vec3(0, 0, -1)}, kInf, false, 0, Vec3(0)},
    {"passing beside", {Vec3(0, 1.01f, 0), Vec3(0, 0, 1)}, kInf, false, 0, Vec3(0)},
    {"parallel inside the slab", {Vec3(-10, 0.99f, 10), Vec3(1, 0, 0)}, kInf, true, 8.0f, Vec3(-1, 0, 0)},
    {"starting inside", {Vec3(0, 0, 10), Vec3(0, 0, 1)}, kInf, false, 0, Vec3(0)},
    {"zero direction", {Vec3(0), Vec3(0)}, kInf, false, 0, Vec3(0)},
    {"diagonal onto the top face", {Vec3(0, 4, 7), Vec3(0, -1, 1)}, kInf, true, 3 * kRoot2, Vec3(0, 1, 0)},
};

class ObbRaycast : public ::testing::TestWithParam<RayCase> {};

TEST_P(ObbRaycast, FindsTheNearestEntry) {
  const RayCase& c = GetParam();
  // In the world this box spans x -2 to 2, y -1 to 1 and z 9 to 11, which is where the distances
  // in the table come from: 9 head on, and 8 from x = -10.
  const Obb box = makeObb(Vec3(0, 0, 10), Vec3(1, 1, 2), fromEuler(0, 90, 0));
  const auto hit = raycast(box, c.ray, c.maxDistance);
  ASSERT_EQ(hit.has_value(), c.hits);
  if (!hit) return;
  EXPECT_NEAR(hit->distance, c.distance, kEps);
  expectNear(hit->normal, c.normal);
  // Distance is measured in world units whatever the direction's length, so the direction is
  // normalised here; (0, 0, 5) still gives 9 and not 1.8. For the diagonal ray, falling 3 units in
  // y also moves it 3 in z, hence 3 times the square root of 2.
  expectNear(hit->point, c.ray.origin + glm::normalize(c.ray.direction) * c.distance, 1e-4f);
  expectNear(closestPoint(box, hit->point), hit->point, 1e-4f);  // the point is on the box
}

INSTANTIATE_TEST_SUITE_P(Cases, ObbRaycast, ::testing::ValuesIn(kRayCases), test::CaseName());

// The bounds test differs from the oriented one in what it says from inside: a distance of 0 where
// the other reports no hit. A ray that starts within a box's bounds is thus not ruled out early.
TEST(AabbRaycast, ReportsEntryDistanceAndZeroFromInside) {
  const Aabb box{Vec3(-1), Vec3(1)};
  // The ray is passed as reciprocals of its direction, and infinity stands for a component of
  // zero. Such an axis sets no limit while the origin lies between its two faces, and rules out a
  // hit when the origin is outside them, as with x = 2 in the last check.
  const Vec3 inv(kInf, kInf, 1.0f);  // direction +z
  EXPECT_NEAR(*raycastBounds(box, Vec3(0, 0, -5), inv, kInf), 4.0f, kEps);
  EXPECT_EQ(*raycastBounds(box, Vec3(0), inv, kInf), 0.0f);
  EXPECT_FALSE(raycastBounds(box, Vec3(0, 0, -5), inv, 3.9f));
  EXPECT_FALSE(raycastBounds(box, Vec3(2, 0, -5), inv, kInf));
}

}  // namespace
}  // namespace engine
