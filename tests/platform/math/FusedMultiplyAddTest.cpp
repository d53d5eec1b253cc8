// The fused multiply-add worked out from plain double operations gives std::fma's bits (the
// CPU's own instruction on the desktop), on the arguments the trigonometry gives it and on the
// hard ones: sums that cancel, results halfway between two doubles, every sign.
#include "platform/math/FusedMultiplyAdd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/math/Bits.h"

namespace engine {
namespace {

// Counts the arguments where the two differ, printing the first few.
struct Checker {
  int wrong = 0;
  long checked = 0;
  void operator()(double a, double b, double c) {
    ++checked;
    const double want = std::fma(a, b, c), got = fusedMultiplyAddByParts(a, b, c);
    if (bitsOf(want) == bitsOf(got)) return;
    if (++wrong <= 5)
      ADD_FAILURE() << std::hexfloat << "fma(" << a << ", " << b << ", " << c << ") = " << want << ", by parts " << got;
  }
};

TEST(FusedMultiplyAdd, GivesTheBitsOfStdFma) {
  std::mt19937_64 random(12345);
  const auto anyDouble = [&](int lowExponent, int highExponent) {
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(lowExponent, highExponent);
    const double sign = (random() & 1) ? -1.0 : 1.0;
    return sign * std::ldexp(mantissa(random), exponent(random));
  };
  Checker check;
  for (int i = 0; i < 1'000'000; ++i) {
    const double a = anyDouble(-80, 80), b = anyDouble(-80, 80);
    check(a, b, anyDouble(-200, 200));
    // c nearly cancels the product: the result is the product's rounding error and what is left.
    const double p = a * b;
    check(a, b, -p);
    check(a, b, -p + anyDouble(-60, 0) * std::ldexp(std::fabs(p), -52));
    // c puts the exact result near halfway between two doubles.
    check(a, b, std::ldexp(std::fabs(p), -53) * ((random() & 1) ? 1.0 : -1.0));
    // Whole numbers and short mantissas, where ties are exact.
    const double m = static_cast<double>(random() % 4096) - 2048.0, n = static_cast<double>(random() % 4096) + 1.0;
    check(m, std::ldexp(n, -12), std::ldexp(static_cast<double>(random() % 8192) - 4096.0, -24));
  }
  // The trigonometry's own: polynomial steps on [-pi/4, pi/4] and the quarter-turn reduction.
  std::uniform_real_distribution<double> quarter(-0.7853981633974483, 0.7853981633974483);
  for (int i = 0; i < 1'000'000; ++i) {
    const double x = quarter(random), x2 = x * x;
    check(x2, -0x1.994eb3774cf24p-13, 0x1.1107605230bc4p-7);
    check(x * x2, -0x1.555545995a603p-3, x);
    check(x2, -0x1.ffffffd0c621cp-2, 1.0);
    check(x2 * x2, 0x1.55553e1068f19p-5, 1.0 + x2 * -0x1.ffffffd0c621cp-2);
    const double y = static_cast<float>(quarter(random) * 150.0);
    check(-std::nearbyint(y / 1.5707963267948966), 0x1.921fb54442d18p+0, y);
  }
  // Built ties: c plus the product's high part lands halfway between two doubles and its low part
  // decides the side, far below where a second rounding of the low parts would keep it.
  for (int k = -40; k <= 40; ++k)
    for (double sign : {1.0, -1.0})
      for (double lowSide : {1.0, -1.0})
        for (double odd : {0x1p-52, 0x1p-51 + 0x1p-52, 0.0}) {
          const double scale = std::ldexp(sign, k);
          check(scale * 0x1p-53 * (1.0 + lowSide * 0x1p-30), 1.0 - lowSide * 0x1p-30, scale * (1.0 + odd));
          check(scale * 0x1p-53 * (1.0 + lowSide * 0x1p-30), -(1.0 - lowSide * 0x1p-30), scale * (1.0 + odd));
          check(1.0 + lowSide * 0x1p-29, scale * 0x1p-54 * (1.0 - lowSide * 0x1p-29), scale * (1.5 + odd));
        }
  // Ends of the range go to std::fma.
  for (double big : {0x1p+1000, -0x1p+1020, 0x1p-1000, 0x1p-1070, 0.0, -0.0, double(INFINITY), double(-INFINITY), double(NAN)})
    for (double other : {1.5, -3.0, 0x1p+30, 0x1p-30}) {
      check(big, other, 1.0);
      check(other, 1.0, big);
    }
  EXPECT_EQ(check.wrong, 0) << "of " << check.checked;
}

}  // namespace
}  // namespace engine
