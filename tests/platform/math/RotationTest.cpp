// The Euler convention (R = Ry * Rx * Rz, read back in [0, 360)), look and from-to rotations.
#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>

#include "platform/math/Bits.h"
#include "platform/math/Trig.h"

namespace engine {
namespace {

void expectNear(const Vec3& actual, const Vec3& expected, const std::string& what, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Angles compared on the circle, so 359.9999 and 0 agree.
void expectAnglesNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(std::fabs(actual[i] - expected[i]), 360.0f);
    d = std::min(d, 360.0f - d);
    EXPECT_LT(d, 1e-2f) << what << " axis " << i << ": " << actual[i] << " vs " << expected[i];
  }
}

glm::mat3 axisMatrix(float degrees, const Vec3& axis) {
  return glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis));
}

TEST(Euler, ComposesAsYThenXThenZ) {
  const Vec3 cases[] = {{30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {-30, 80, 0}, {45, -120, 15}};
  for (const Vec3& e : cases) {
    const glm::mat3 expected = axisMatrix(e.y, kUp) * axisMatrix(e.x, kRight) * axisMatrix(e.z, kForward);
    const glm::mat3 actual = glm::mat3_cast(fromEuler(e));
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
}

// The same quaternion, sign included, as the product of the three axis rotations, over whole
// turns both ways.
TEST(Euler, EqualsTheProductOfTheAxisRotations) {
  for (float x = -400; x <= 400; x += 47)
    for (float y = -400; y <= 400; y += 53)
      for (float z = -400; z <= 400; z += 59) {
        const Quat expected = angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
        const Quat actual = fromEuler(x, y, z);
        for (int i = 0; i < 4; ++i) ASSERT_NEAR(actual[i], expected[i], 2e-6f) << x << "," << y << "," << z << " component " << i;
        ASSERT_NEAR(glm::length(actual), 1.0f, 1e-6f) << x << "," << y << "," << z;
      }
}

// The definition fromEuler works out, on the engine's sine and cosine of the half angles.
Quat halfAngleProduct(float x, float y, float z) {
  const float k = glm::pi<float>() / 360.0f;
  const float sx = sine(x * k), cx = cosine(x * k), sy = sine(y * k), cy = cosine(y * k);
  const float sz = sine(z * k), cz = cosine(z * k);
  const float cxcy = cx * cy, sxsy = sx * sy, cxsy = cx * sy, sxcy = sx * cy;
  return Quat(cxcy * cz + sxsy * sz, sxcy * cz + cxsy * sz, cxsy * cz - sxcy * sz, cxcy * sz - sxsy * cz);
}

// Bit for bit, signs of zeros included, on each of its ways: no turn at all, a turn about z alone
// (x and y zero, of either sign, or too small to count), and any three angles, small, beyond a
// quarter turn and past the range reduced in double; angles that are not finite give NaN.
TEST(Euler, EveryWayGivesTheBitsOfTheHalfAngleProduct) {
  const float zs[] = {0.0f, -0.0f, 1e-30f, 0.01f, -7.5f, 15.0f, 16.5f, 89.9f, 90.0f, 180.0f, -270.0f, 359.0f, 1e4f, -2e4f, 3e7f};
  const float xys[] = {0.0f, -0.0f, 1e-3f, -1e-3f, 0.5f, -30.0f, 120.0f, 1e5f};
  for (const float z : zs)
    for (const float x : xys)
      for (const float y : xys) {
        const Quat expected = halfAngleProduct(x, y, z);
        const Quat actual = fromEuler(x, y, z);
        for (int i = 0; i < 4; ++i)
          ASSERT_EQ(bitsOf(actual[i]), bitsOf(expected[i])) << x << "," << y << "," << z << " component " << i;
        Quat written;
        fromEuler(Vec3(x, y, z), written);
        ASSERT_TRUE(sameBits(written, actual)) << x << "," << y << "," << z;
      }
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (const Vec3& e : {Vec3(0, 0, inf), Vec3(0, 0, nan), Vec3(nan, 0, 0), Vec3(-inf, 5, nan), Vec3(10, inf, 20)}) {
    const Quat q = fromEuler(e);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isnan(q[i])) << e.x << "," << e.y << "," << e.z << " component " << i;
  }
}

TEST(Euler, PositiveAnglesFollowTheLeftHandedConvention) {
  // +y turns forward to the right, +x pitches the nose down, +z rolls up towards the left.
  expectNear(fromEuler(0, 90, 0) * kForward, kRight, "yaw");
  expectNear(fromEuler(90, 0, 0) * kForward, -kUp, "pitch");
  expectNear(fromEuler(0, 0, 90) * kRight, kUp, "roll");
}

struct ReadBack {
  const char* name;
  Vec3 set;
  Vec3 read;
};

class EulerReadBack : public ::testing::TestWithParam<ReadBack> {};

TEST_P(EulerReadBack, IsNormalisedToAFullTurn) {
  expectAnglesNear(toEuler(fromEuler(GetParam().set)), GetParam().read, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, EulerReadBack,
    ::testing::Values(ReadBack{"LeftTurn15", {0, -15, 0}, {0, 345, 0}}, ReadBack{"RightTurn15", {0, 15, 0}, {0, 15, 0}},
                      ReadBack{"Identity", {0, 0, 0}, {0, 0, 0}}, ReadBack{"Tilt", {-30, 0, 0}, {330, 0, 0}},
                      ReadBack{"AllAxes", {10, 20, 30}, {10, 20, 30}}, ReadBack{"NegativeRoll", {0, 0, -45}, {0, 0, 315}},
                      ReadBack{"MoreThanATurn", {0, 725, 0}, {0, 5, 0}}, ReadBack{"TiltAndTurn", {-30, 80, 0}, {330, 80, 0}},
                      // Past 90 degrees of pitch the same rotation reads back
                      // with yaw and roll flipped by half a turn.
                      ReadBack{"OverThePole", {120, 0, 0}, {60, 180, 180}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Euler, ReadBackRebuildsTheSameRotation) {
  for (float x = -170; x < 180; x += 37)
    for (float y = -170; y < 180; y += 41)
      for (float z = -170; z < 180; z += 43) {
        const Quat q = fromEuler(x, y, z);
        const Quat back = fromEuler(toEuler(q));
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-4f) << x << "," << y << "," << z;
      }
  // Looking straight up or down (gimbal lock) still gives the same rotation.
  for (const Vec3 e : {Vec3(90, 30, 0), Vec3(-90, 0, 40), Vec3(90, 10, 20)}) {
    const Quat q = fromEuler(e);
    EXPECT_NEAR(std::fabs(glm::dot(q, fromEuler(toEuler(q)))), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

// The crashed traffic car: local rotation from Euler (-30, s * 80, 0) tilts it up by 30 degrees
// and then turns it about the world's up axis, so the turn applies after the tilt.
TEST(Euler, TiltThenTurn) {
  for (const float s : {-1.0f, 1.0f}) {
    const Quat q = fromEuler(-30.0f, s * 80.0f, 0.0f);
    const Quat expected = angleAxis(s * 80.0f, kUp) * angleAxis(-30.0f, kRight);
    EXPECT_NEAR(std::fabs(glm::dot(q, expected)), 1.0f, 1e-6f);
    const float yaw = glm::radians(s * 80.0f), tilt = glm::radians(30.0f);
    // The nose rises by the tilt and swings to the side of the turn.
    expectNear(q * kForward, {std::sin(yaw) * std::cos(tilt), std::sin(tilt), std::cos(yaw) * std::cos(tilt)},
               "forward s=" + std::to_string(s));
    // The tilt axis turned with the car: it is the turned right vector, level with the ground.
    expectNear(q * kRight, angleAxis(s * 80.0f, kUp) * kRight, "right s=" + std::to_string(s));
  }
}

TEST(LookRotation, PointsForwardAndKeepsUpAsCloseAsPossible) {
  struct Case {
    const char* name;
    Vec3 forward, up;
  };
  const Case cases[] = {{"ahead", kForward, kUp},
                        {"right", kRight, kUp},
                        {"behind and down", {0, -1, -1}, kUp},
                        {"odd up", {1, 2, 3}, {0.2f, 1, -0.1f}},
                        {"straight up", kUp, kUp},
                        {"unnormalised", {0, 0, 5}, {0, 3, 0}}};
  for (const auto& c : cases) {
    const Quat q = lookRotation(c.forward, c.up);
    const Vec3 f = q * kForward, u = q * kUp;
    expectNear(f, glm::normalize(c.forward), c.name);
    EXPECT_NEAR(glm::dot(f, u), 0.0f, 1e-5f) << c.name;
    if (glm::length(glm::cross(c.forward, c.up)) > 1e-4f) {
      // Up lies in the plane of forward and the requested up, on its side.
      EXPECT_NEAR(glm::dot(glm::cross(f, glm::normalize(c.up)), u), 0.0f, 1e-4f) << c.name;
      EXPECT_GT(glm::dot(u, c.up), 0.0f) << c.name;
    }
  }
  EXPECT_NEAR(std::fabs(glm::dot(lookRotation(Vec3(0.0f)), identityRotation())), 1.0f, 1e-6f) << "no direction";
}

TEST(FromToRotation, TurnsOneDirectionOntoTheOther) {
  struct Case {
    const char* name;
    Vec3 from, to;
  };
  const Case cases[] = {{"quarter", kForward, kRight},         {"same", kUp, kUp},
                        {"opposite", kForward, -kForward},     {"opposite x", kRight, -kRight},
                        {"oblique", {1, 2, 3}, {-3, 1, 0.5f}}, {"unnormalised", {0, 0, 4}, {0, 2, 0}}};
  for (const auto& c : cases) {
    const Quat q = fromToRotation(c.from, c.to);
    expectNear(q * glm::normalize(c.from), glm::normalize(c.to), c.name);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << c.name;
  }
  // The shortest turn: a quarter turn is 90 degrees about the common normal.
  EXPECT_NEAR(glm::degrees(glm::angle(fromToRotation(kForward, kRight))), 90.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(glm::dot(fromToRotation(Vec3(0.0f), kUp), identityRotation())), 1.0f, 1e-6f);
}

TEST(AngleAxis, IsInDegreesAndToleratesAZeroAxis) {
  expectNear(angleAxis(90, kUp) * kForward, kRight, "yaw");
  expectNear(angleAxis(180, {0, 5, 0}) * kForward, -kForward, "unnormalised axis");
  EXPECT_NEAR(std::fabs(glm::dot(angleAxis(45, Vec3(0.0f)), identityRotation())), 1.0f, 1e-6f);
}

TEST(AngleAxis, GivesTheBitsOfTheNormalisedAxisRotation) {
  const Vec3 axes[] = {kUp,
                       kForward,
                       kRight,
                       -kUp,
                       -kForward,
                       Vec3(0.6f, 0.8f, 0.0f),
                       Vec3(0.0f, -0.8f, 0.6f),
                       Vec3(0.0f, 3.0f, 0.0f),
                       Vec3(1.0f, 1.0f, 1.0f),
                       Vec3(0.0f, 1.0f + 1e-7f, 0.0f),
                       Vec3(-0.0f, 1.0f, -0.0f)};
  const float angles[] = {0.0f, -0.0f, 1e-4f, 2.5f, -17.0f, 90.0f, 180.0f, 359.9f, -1e4f};
  for (const Vec3& axis : axes)
    for (const float degrees : angles) {
      const Vec3 n = normalizedOrZero(axis);
      float s, c;
      sineAndCosine(glm::radians(degrees) * 0.5f, s, c);
      ASSERT_TRUE(sameBits(angleAxis(degrees, axis), Quat(c, n * s)))
          << axis.x << "," << axis.y << "," << axis.z << " " << degrees;
    }
}

TEST(Vectors, InterpolationAndNormalisation) {
  expectNear(lerp({0, 0, 0}, {10, -10, 2}, 0.25f), {2.5f, -2.5f, 0.5f}, "quarter");
  expectNear(lerp({0, 0, 0}, {10, 0, 0}, 2.0f), {10, 0, 0}, "clamped");
  expectNear(lerpUnclamped({0, 0, 0}, {10, 0, 0}, 2.0f), {20, 0, 0}, "unclamped");
  expectNear(normalizedOrZero({0, 3, 4}), {0, 0.6f, 0.8f}, "unit");
  expectNear(normalizedOrZero({0, 1e-7f, 0}), {0, 0, 0}, "tiny");
  EXPECT_FLOAT_EQ(normalizeAngle(-15.0f), 345.0f);
  EXPECT_FLOAT_EQ(normalizeAngle(720.0f), 0.0f);
}

}  // namespace
}  // namespace engine
