#include "platform/math/Exponential.h"

#include <cmath>
#include <limits>

namespace engine {

double exponential(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.78) return std::numeric_limits<double>::infinity();
  if (x < -745.14) return 0.0;
  // ln 2 in two parts: k times the high part is exact for every k in range.
  constexpr double kLn2High = 6.93147180369123816490e-01;
  constexpr double kLn2Low = 1.90821492927058770002e-10;
  constexpr double kOneOverLn2 = 1.44269504088896338700e+00;
  const double k = std::nearbyint(x * kOneOverLn2);
  const double r = (x - k * kLn2High) - k * kLn2Low;  // |r| <= ln 2 / 2
  // Taylor terms up to r^13 / 13!, nested: the next term is below 1e-17 of the sum.
  double p = 1.0;
  for (double n = 13.0; n >= 1.0; n -= 1.0) p = 1.0 + r * p / n;
  return std::ldexp(p, static_cast<int>(k));
}

}  // namespace engine
