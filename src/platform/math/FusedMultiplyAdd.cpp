#include "platform/math/FusedMultiplyAdd.h"

#include <cstdint>
#include <cstring>

#include "platform/math/Bits.h"

namespace engine {
namespace {

double doubleOfBits(std::uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// s + e == a + b exactly, s rounded.
void twoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

// h + l == a * b exactly, h rounded (no overflow or underflow).
void twoProduct(double a, double b, double& h, double& l) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  h = a * b;
  const double as = a * kSplit, bs = b * kSplit;
  const double ah = as - (as - a), al = a - ah;
  const double bh = bs - (bs - b), bl = b - bh;
  l = ((ah * bh - h) + ah * bl + al * bh) + al * bl;
}

// a + b rounded to odd: of the two doubles around the exact sum, the one whose last bit is 1.
double addRoundedToOdd(double a, double b) {
  double s, e;
  twoSum(a, b, s, e);
  if (e == 0.0) return s;
  const std::uint64_t bits = bitsOf(s);
  if ((bits & 1u) != 0) return s;
  // Even and inexact: its neighbour towards the exact sum, larger in magnitude when the rest
  // has s's sign.
  return doubleOfBits((e > 0.0) == (s > 0.0) ? bits + 1 : bits - 1);
}

}  // namespace

double fusedMultiplyAddByParts(double a, double b, double c) {
  const double product = a * b;
  const double magnitude = std::fabs(product);
  // Away from the ends of the range: the split stays finite and the low parts stay normal.
  if (!(magnitude < 0x1p+970 && std::fabs(c) < 0x1p+1000) || (magnitude < 0x1p-900 && product != 0.0) ||
      (std::fabs(c) < 0x1p-900 && c != 0.0) || !(std::fabs(a) < 0x1p+995) || !(std::fabs(b) < 0x1p+995))
    return std::fma(a, b, c);
  if (product == 0.0) return std::fma(a, b, c);
  double uh, ul, th, tl;
  twoProduct(a, b, uh, ul);
  twoSum(c, uh, th, tl);
  return th + addRoundedToOdd(tl, ul);
}

}  // namespace engine
