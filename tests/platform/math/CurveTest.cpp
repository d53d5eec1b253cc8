// Keyframed float curves: cubic Hermite between keys, the end values outside them.
#include "platform/math/Curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {
namespace {

TEST(Curve, EvaluatesKeysSegmentsAndTheOutside) {
  // 0 -> 1 over one second with flat ends (an ease in and out), then a straight climb to 3.
  const Curve curve({{2.0f, 3.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 2.0f}});
  struct Case {
    float t, value;
  };
  const Case cases[] = {{-5.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f},
                        {1.0f, 1.0f},  {1.5f, 2.0f}, {2.0f, 3.0f},      {9.0f, 3.0f}};
  for (const auto& c : cases) EXPECT_NEAR(curve.evaluate(c.t), c.value, 1e-5f) << "t=" << c.t;
  EXPECT_EQ(curve.keys().front().time, 0.0f) << "keys are kept in time order";
}

TEST(Curve, TangentsShapeTheSegment) {
  // Tangents are slopes in value per second: a steep start overshoots the straight line.
  const Curve steep({{0, 0, 0, 4}, {2, 2, 0, 0}});
  const Curve straight = Curve::linear(0, 0, 2, 2);
  EXPECT_GT(steep.evaluate(0.5f), straight.evaluate(0.5f));
  for (float t = 0; t <= 2.0f; t += 0.25f) EXPECT_NEAR(straight.evaluate(t), t, 1e-5f);
  // Hermite with slope 4 at the start of a 2 s segment: h10 * dt * 4 + h01 * 2 at s = 0.25.
  const float s = 0.25f;
  const float expected = (s * s * s - 2 * s * s + s) * 2 * 4 + (-2 * s * s * s + 3 * s * s) * 2;
  EXPECT_NEAR(steep.evaluate(0.5f), expected, 1e-5f);
}

TEST(Curve, EmptySingleAndSteppedCurves) {
  EXPECT_EQ(Curve().evaluate(3.0f), 0.0f);
  EXPECT_TRUE(Curve().empty());
  const Curve one({{1.0f, 7.0f, 0, 0}});
  EXPECT_EQ(one.evaluate(0.0f), 7.0f);
  EXPECT_EQ(one.evaluate(5.0f), 7.0f);
  const float inf = std::numeric_limits<float>::infinity();
  const Curve stepped({{0, 1, 0, inf}, {1, 5, inf, 0}});
  EXPECT_EQ(stepped.evaluate(0.99f), 1.0f);
  EXPECT_EQ(stepped.evaluate(1.0f), 5.0f);
}

TEST(Curve, LongCurvesFindTheirSegment) {
  // A zigzag of straight segments, one per second, with keys given out of order.
  std::vector<CurveKey> keys;
  for (int i = 8; i >= 0; --i) {
    const float slope = (i % 2 == 0) ? 2.0f : -2.0f;  // up from even keys, down from odd ones
    keys.push_back({float(i), (i % 2 == 0) ? 0.0f : 2.0f, -slope, slope});
  }
  const Curve zigzag(keys);
  for (float t = -1.0f; t <= 9.0f; t += 0.125f) {
    const float clamped = std::clamp(t, 0.0f, 8.0f);
    const float f = clamped - std::floor(clamped);
    const bool rising = static_cast<int>(std::floor(clamped)) % 2 == 0;
    const float expected = clamped >= 8.0f ? 0.0f : (rising ? 2.0f * f : 2.0f - 2.0f * f);
    EXPECT_NEAR(zigzag.evaluate(t), expected, 1e-5f) << "t=" << t;
  }
}

TEST(Curve, ARepeatedKeyTimeIsAJumpAndNoTimeReadsAsTheStart) {
  const Curve jump({{0, 0, 1, 1}, {1, 1, 1, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
  EXPECT_NEAR(jump.evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_EQ(jump.evaluate(1.0f), 5.0f);
  EXPECT_EQ(jump.evaluate(1.5f), 5.0f);
  // A time that is not a number (a broken clock) gives the first value rather than reading
  // outside the keys.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(jump.evaluate(nan), 0.0f);
  EXPECT_EQ(Curve::linear(0, 3, 1, 4).evaluate(nan), 3.0f);
}

std::uint32_t bitsOfFloat(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// A reader that remembers where it read last gets the same value, bit for bit, as one that does
// not: whatever it remembered (nothing yet, another curve's segment, a number past the end), when
// its time jumps, crosses keys both ways, sits on a key, leaves the curve or is not a number, and
// when the curve it reads is replaced under it.
TEST(Curve, AReaderThatRemembersItsSegmentReadsTheSameBits) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Curve> curves = {
      Curve({{0, 0, 0, 0}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}}),  // an overshooting ease
      Curve({{0, 0, 0, 0}, {1, 1, 2, 2}}),                      // two keys
      Curve({{0, 0, 1, 1},
             {0.25f, 1, 1, 0},
             {0.25f, 5, 0, 0},
             {0.5f, 2, 0, inf},  // a jump, then a step
             {0.75f, 4, inf, 0},
             {1, 0, 0, 0},
             {1.5f, 3, -2, -2}}),
      Curve({{0.5f, 2, 0, 0}}),  // one key
      Curve(),
      Curve({{0, 0, 1, 1}, {nan, 3, 0, 0}, {1, 1, 1, 1}}),  // a key time that is not a number
  };
  std::vector<float> times = {nan, -inf, -1, 0, 1e-30f, 0.25f, 0.5f, 0.6f, 0.75f, 1, 1.5f, 2, inf};
  for (float t = -0.2f; t < 1.7f; t += 0.0137f) times.push_back(t);
  for (float t = 1.7f; t > -0.2f; t -= 0.0291f) times.push_back(t);
  for (int i = 0; i < 40; ++i) times.push_back(std::fmod(0.37f * static_cast<float>(i * i), 1.8f) - 0.2f);  // jumps
  std::uint32_t segment = 0;
  for (const std::uint32_t start : {0u, 1u, 5u, 6u, 1000u, 0xffffffffu}) {
    for (const Curve& curve : curves) {
      if (start != 0) segment = start;  // else kept from the previous curve
      for (const float t : times) {
        const float plain = curve.evaluate(t);
        ASSERT_EQ(bitsOfFloat(curve.evaluate(t, segment)), bitsOfFloat(plain)) << "t=" << t << " start " << start;
      }
    }
  }
  // The same object, given other keys, while a reader holds a segment of the old ones.
  Curve changing({{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {0.4f, 0, 0, 0}, {0.6f, 1, 0, 0}, {1, 0, 0, 0}});
  segment = 0;
  EXPECT_EQ(changing.evaluate(0.9f, segment), changing.evaluate(0.9f));  // now in the fourth segment
  changing = Curve::linear(0, 10, 1, 20);
  EXPECT_FLOAT_EQ(changing.evaluate(0.9f, segment), 19.0f) << "the new keys are read, not the old segment";
  EXPECT_FLOAT_EQ(changing.evaluate(0.3f, segment), 13.0f);
}

}  // namespace
}  // namespace engine
