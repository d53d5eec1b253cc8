#include "platform/math/Trig.h"

#include "platform/math/Bits.h"
#include "platform/math/FusedMultiplyAdd.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

std::int32_t wordOf(float f) { return static_cast<std::int32_t>(bitsOf(f)); }

// atan of the interval midpoints 0.5, 1, 1.5 and infinity, each as a high part and the rest.
constexpr float kAtanHigh[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
constexpr float kAtanLow[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};
// The odd polynomial of atan on [-7/16, 7/16]: x - x^3 / 3 + x^5 / 5 - ..., coefficients fitted.
constexpr float kAtanPoly[] = {3.3333334327e-01f, -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                               9.0908870101e-02f, -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                               4.9768779427e-02f, -3.6531571299e-02f, 1.6285819933e-02f};

constexpr float kQuarterPi = 7.8539818525e-01f;
constexpr float kHalfPi = 1.5707963705e+00f;
constexpr float kPi = 3.1415927410e+00f;
constexpr float kPiLow = -8.7422776573e-08f;  // pi - kPi

// Polynomials of cos (c) and sin (s) on [-pi/4, pi/4]; the second set serves the half turns where
// cos changes sign.
struct SinCosPoly {
  double c0, c1, c2, c3, c4, s1, s2, s3;
};
constexpr SinCosPoly kSinCosPoly[2] = {
    {1.0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {-1.0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
};
constexpr double kQuarterTurnSign[4] = {1.0, -1.0, -1.0, 1.0};
constexpr double kTwoOverPiScaled = 0x1.45f306dc9c883p+23;  // 2/pi * 2^24
constexpr double kHalfPiDouble = 0x1.921fb54442d18p+0;
constexpr double kHalfPiOver2To62 = 0x1.921fb54442d18p-62;
// The bits of 4/pi, for reducing large arguments exactly.
constexpr std::uint32_t kFourOverPiBits[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041,
};

// sin(x) for x (signed) in [-pi/4, pi/4]; x2 = x * x.
double sinPoly(double x, double x2, const SinCosPoly& p) {
  const double x3 = x * x2;
  const double s23 = fusedMultiplyAdd(x2, p.s3, p.s2);
  const double x5 = x3 * x2;
  return fusedMultiplyAdd(s23, x5, fusedMultiplyAdd(x3, p.s1, x));
}

// cos(x) for x in [-pi/4, pi/4], from x2 = x * x.
double cosPoly(double x2, const SinCosPoly& p) {
  const double x4 = x2 * x2;
  const double c01 = fusedMultiplyAdd(x2, p.c1, p.c0);
  const double c34 = fusedMultiplyAdd(x2, p.c4, p.c3);
  const double x6 = x2 * x4;
  return fusedMultiplyAdd(c34, x6, fusedMultiplyAdd(x4, p.c2, c01));
}

// The argument reduced to r + n quarter turns (signedN counts the sign too): the part sine and
// cosine share.
struct Reduced {
  double r;
  unsigned n;
  unsigned signedN;
};

// The sine or cosine (`cosineWanted`) of a reduced argument.
float quarterTurns(const Reduced& a, bool cosineWanted) {
  const SinCosPoly& p = kSinCosPoly[(a.signedN >> 1) & 1];
  const double r2 = a.r * a.r;
  if (((a.n & 1) != 0) == cosineWanted) return static_cast<float>(sinPoly(a.r * kQuarterTurnSign[a.signedN & 3], r2, p));
  return static_cast<float>(cosPoly(r2, p));
}

// Sine and cosine of x, each wanted or not. Where the CPU has fused multiply-add a second copy
// uses it in place of the library call; fma is exact either way, so the bits are the same.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__FMA__) && !defined(__EMSCRIPTEN__)
__attribute__((target_clones("fma", "default")))
#endif
void sineAndCosine(float x, float* sineOut, float* cosineOut) {
  const std::uint32_t xi = bitsOf(x);
  const std::uint32_t top = (xi >> 20) & 0x7ff;
  const double y = x;
  Reduced a;
  if (top < 0x3f4) {    // |x| < pi/4
    if (top < 0x398) {  // |x| < 2^-12
      if (sineOut) *sineOut = x;
      if (cosineOut) *cosineOut = 1.0f;
      return;
    }
    const double y2 = y * y;
    if (sineOut) *sineOut = static_cast<float>(sinPoly(y, y2, kSinCosPoly[0]));
    if (cosineOut) *cosineOut = static_cast<float>(cosPoly(y2, kSinCosPoly[0]));
    return;
  }
  if (top < 0x42f) {  // |x| < 120: the nearest multiple of pi/2 in double
    const int n = (static_cast<std::int32_t>(y * kTwoOverPiScaled) + 0x800000) >> 24;
    a = {fusedMultiplyAdd(-static_cast<double>(n), kHalfPiDouble, y), static_cast<unsigned>(n), static_cast<unsigned>(n)};
  } else if (top < 0x7f8) {  // finite: the mantissa times the bits of 4/pi that matter, in integers
    const std::uint32_t* bits = &kFourOverPiBits[(xi >> 26) & 15];
    const std::uint32_t m = ((xi & 0x7fffff) | 0x800000) << ((xi >> 23) & 7);
    std::uint64_t high = static_cast<std::uint32_t>(m * bits[0]);
    const std::uint64_t middle = static_cast<std::uint64_t>(m) * bits[4];
    const std::uint64_t low = static_cast<std::uint64_t>(m) * bits[8];
    std::uint64_t frac = ((low >> 32) | (high << 32)) + middle;
    const std::uint64_t n = (frac + (1ull << 61)) >> 62;
    frac -= n << 62;
    a = {static_cast<double>(static_cast<std::int64_t>(frac)) * kHalfPiOver2To62, static_cast<unsigned>(n),
         static_cast<unsigned>(n) + (xi >> 31)};
  } else {  // infinite or not a number
    if (sineOut) *sineOut = x - x;
    if (cosineOut) *cosineOut = x - x;
    return;
  }
  if (sineOut) *sineOut = quarterTurns(a, false);
  if (cosineOut) *cosineOut = quarterTurns(a, true);
}

}  // namespace

float sine(float x) {
  float s;
  sineAndCosine(x, &s, nullptr);
  return s;
}

float cosine(float x) {
  float c;
  sineAndCosine(x, nullptr, &c);
  return c;
}

void sineAndCosineReduced(float x, float& sineOut, float& cosineOut) { sineAndCosine(x, &sineOut, &cosineOut); }

float arcTangent(float x) {
  const std::int32_t hx = wordOf(x);
  const std::int32_t ix = hx & 0x7fffffff;
  if (ix >= 0x4c000000) {  // |x| >= 2^25, or not a number
    if (ix > 0x7f800000) return x + x;
    return hx > 0 ? kAtanHigh[3] + kAtanLow[3] : -kAtanHigh[3] - kAtanLow[3];
  }
  int interval;
  if (ix < 0x3ee00000) {            // |x| < 7/16
    if (ix < 0x31000000) return x;  // |x| < 2^-29
    interval = -1;
  } else {
    x = std::fabs(x);
    if (ix < 0x3f980000) {    // |x| < 19/16
      if (ix < 0x3f300000) {  // 7/16 <= |x| < 11/16
        interval = 0;
        x = (2.0f * x - 1.0f) / (2.0f + x);
      } else {  // 11/16 <= |x| < 19/16
        interval = 1;
        x = (x - 1.0f) / (x + 1.0f);
      }
    } else if (ix < 0x401c0000) {  // 19/16 <= |x| < 39/16
      interval = 2;
      x = (x - 1.5f) / (1.0f + 1.5f * x);
    } else {  // 39/16 <= |x| < 2^25
      interval = 3;
      x = -1.0f / x;
    }
  }
  const float z = x * x;
  const float w = z * z;
  const float* a = kAtanPoly;
  const float odd = z * (a[0] + w * (a[2] + w * (a[4] + w * (a[6] + w * (a[8] + w * a[10])))));
  const float even = w * (a[1] + w * (a[3] + w * (a[5] + w * (a[7] + w * a[9]))));
  if (interval < 0) return x - x * (odd + even);
  const float r = kAtanHigh[interval] - ((x * (odd + even) - kAtanLow[interval]) - x);
  return hx < 0 ? -r : r;
}

float arcTangent2(float y, float x) {
  const std::int32_t hx = wordOf(x), ix = hx & 0x7fffffff;
  const std::int32_t hy = wordOf(y), iy = hy & 0x7fffffff;
  if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;      // not a number
  if (hx == 0x3f800000) return arcTangent(y);                // x = 1
  const int quadrant = ((hy >> 31) & 1) | ((hx >> 30) & 2);  // sign of y, then 2 * sign of x
  if (iy == 0) {
    switch (quadrant) {
      case 0:
      case 1: return y;
      case 2: return kPi;
      default: return -kPi;
    }
  }
  if (ix == 0) return hy < 0 ? -kHalfPi : kHalfPi;
  if (ix == 0x7f800000) {
    if (iy == 0x7f800000) {
      switch (quadrant) {
        case 0: return kQuarterPi;
        case 1: return -kQuarterPi;
        case 2: return 3.0f * kQuarterPi;
        default: return -3.0f * kQuarterPi;
      }
    }
    switch (quadrant) {
      case 0: return 0.0f;
      case 1: return -0.0f;
      case 2: return kPi;
      default: return -kPi;
    }
  }
  if (iy == 0x7f800000) return hy < 0 ? -kHalfPi : kHalfPi;
  const int exponentGap = (iy - ix) >> 23;
  float z;
  if (exponentGap > 60) {
    z = kHalfPi + 0.5f * kPiLow;  // |y / x| > 2^60
  } else if (hx < 0 && exponentGap < -60) {
    z = 0.0f;  // |y| / x < -2^60
  } else {
    z = arcTangent(std::fabs(y / x));
  }
  switch (quadrant) {
    case 0: return z;
    case 1: return -z;
    case 2: return kPi - (z - kPiLow);
    default: return (z - kPiLow) - kPi;
  }
}

}  // namespace engine
