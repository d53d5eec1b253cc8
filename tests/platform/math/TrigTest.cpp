// The engine's float trigonometry: right to the last bit it can be, and the same bits wherever
// the game is built (the table pins them; it holds what the desktop C library gives).
#include "platform/math/Trig.h"

#include "platform/math/Bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

struct SineCase {
  float x, sin, cos;
};
// Tiny and small arguments, every quarter turn, the reduction in double up to 120 and the exact one
// beyond it.
constexpr SineCase kSineCases[] = {
    {0x1p-13f, 0x1p-13f, 0x1p+0f},
    {0x1.1p-12f, 0x1.1p-12f, 0x1.fffffep-1f},  // just past the cut below which cosine is 1
    {0x1.333334p-2f, 0x1.2e9cdap-2f, 0x1.e921dep-1f},
    {-0x1.666666p-1f, -0x1.49d6e6p-1f, 0x1.879966p-1f},
    {0x1.921fb6p-1f, 0x1.6a09e6p-1f, 0x1.6a09e6p-1f},
    {0x1.947ae2p-1f, 0x1.6bb36ep-1f, 0x1.685e6ap-1f},  // past pi/4: reduced, not read off the small polynomial
    {0x1p+0f, 0x1.aed548p-1f, 0x1.14a28p-1f},
    {-0x1.4p+1f, -0x1.326afp-1f, -0x1.9a2f7ep-1f},
    {0x1.921fb6p+1f, -0x1.777a5cp-24f, -0x1p+0f},
    {0x1.8p+2f, -0x1.1e1f18p-2f, 0x1.eb9b7p-1f},
    {-0x1.9p+6f, 0x1.03425cp-1f, 0x1.b981dcp-1f},
    {0x1.dep+6f, 0x1.e8392p-4f, 0x1.fc5992p-1f},
    {0x1.ep+6f, 0x1.2945dep-1f, 0x1.a0dc54p-1f},
    {-0x1.f4p+9f, -0x1.a75cc2p-1f, 0x1.1ff026p-1f},
    {0x1.81cd6cp+13f, -0x1.68961p-1f, 0x1.6b7c4p-1f},
    {0x1.93e594p+99f, -0x1.95136p-1f, -0x1.392444p-1f},
};

TEST(Trig, SineAndCosineGiveThePinnedBits) {
  for (const SineCase& c : kSineCases) {
    EXPECT_EQ(bitsOf(sine(c.x)), bitsOf(c.sin)) << "sine(" << c.x << ")";
    EXPECT_EQ(bitsOf(cosine(c.x)), bitsOf(c.cos)) << "cosine(" << c.x << ")";
    float s = 0.0f, co = 0.0f;
    sineAndCosine(c.x, s, co);
    EXPECT_EQ(bitsOf(s), bitsOf(c.sin)) << "sineAndCosine(" << c.x << ")";
    EXPECT_EQ(bitsOf(co), bitsOf(c.cos)) << "sineAndCosine(" << c.x << ")";
  }
  // Around the small-angle cut, signed zeros, and not a number.
  for (const float x : {0x1p-12f, 0x1.fffffep-13f, -0x1p-12f, 0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN()}) {
    float s = 0.0f, co = 0.0f;
    sineAndCosine(x, s, co);
    EXPECT_EQ(bitsOf(s), bitsOf(sine(x))) << x;
    EXPECT_EQ(bitsOf(co), bitsOf(cosine(x))) << x;
  }
}

struct AtanCase {
  float y, x, angle;
};
// The four quadrants, each of the polynomial's intervals, and ratios too large or small to divide.
constexpr AtanCase kAtanCases[] = {
    {0x1p+0f, 0x1p+1f, 0x1.dac67p-2f},
    {-0x1p+0f, 0x1p+1f, -0x1.dac67p-2f},
    {0x1p+0f, -0x1p+1f, 0x1.56c6e8p+1f},
    {-0x1p+0f, -0x1p+1f, -0x1.56c6e8p+1f},
    {0x1.333334p-2f, 0x1p+0f, 0x1.2a73a8p-2f},
    {0x1.4p+2f, 0x1.0624dep-10f, 0x1.92129ap+0f},
    {0x1.93e594p+99f, 0x1.79ca1p-67f, 0x1.921fb6p+0f},
    {-0x1.79ca1p-67f, -0x1.93e594p+99f, -0x1.921fb6p+1f},
    {0x1.99999ap-3f, 0x1.ccccccp-1f, 0x1.bfd584p-3f},
    {0x1.8p+1f, 0x1.99999ap+0f, 0x1.14b1dep+0f},
    {0x1.cp+2f, 0x1p+0f, 0x1.6dcc58p+0f},
};

TEST(Trig, ArcTangent2GivesThePinnedBits) {
  for (const AtanCase& c : kAtanCases)
    EXPECT_EQ(bitsOf(arcTangent2(c.y, c.x)), bitsOf(c.angle)) << "arcTangent2(" << c.y << ", " << c.x << ")";
}

// Within one unit in the last place of the exact value (the double result stands in for it).
void expectFaithful(float actual, double exact, const char* what, float x) {
  const float below = std::nextafter(static_cast<float>(exact), -std::numeric_limits<float>::infinity());
  const float above = std::nextafter(static_cast<float>(exact), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(actual >= below && actual <= above) << what << "(" << x << ") = " << actual << ", exact " << exact;
}

TEST(Trig, StaysWithinOneUnitInTheLastPlaceOverTheGamesRange) {
  for (int i = -20000; i <= 20000; ++i) {
    const float x = static_cast<float>(i) * 0.00731f;  // about -146 to 146 radians
    expectFaithful(sine(x), std::sin(static_cast<double>(x)), "sine", x);
    expectFaithful(cosine(x), std::cos(static_cast<double>(x)), "cosine", x);
    expectFaithful(arcTangent(x), std::atan(static_cast<double>(x)), "arcTangent", x);
    const float y = static_cast<float>(i % 97) - 48.0f;
    expectFaithful(arcTangent2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x)), "arcTangent2", x);
  }
}

TEST(Trig, SpecialArguments) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(sine(inf)));
  EXPECT_TRUE(std::isnan(cosine(-inf)));
  EXPECT_TRUE(std::isnan(sine(nan)));
  EXPECT_TRUE(std::isnan(arcTangent2(nan, 1.0f)));
  EXPECT_EQ(bitsOf(sine(-0.0f)), bitsOf(-0.0f));
  EXPECT_EQ(cosine(0.0f), 1.0f);
  EXPECT_EQ(bitsOf(arcTangent2(-0.0f, 1.0f)), bitsOf(-0.0f));
  EXPECT_FLOAT_EQ(arcTangent2(0.0f, -1.0f), 3.14159265f);
  EXPECT_FLOAT_EQ(arcTangent2(1.0f, 0.0f), 1.57079633f);
  EXPECT_FLOAT_EQ(arcTangent2(-inf, inf), -0.785398163f);
  EXPECT_FLOAT_EQ(arcTangent2(inf, -inf), 2.35619449f);
  EXPECT_FLOAT_EQ(arcTangent(inf), 1.57079633f);
}

}  // namespace
}  // namespace engine
