/*
 * Works out sine, cosine and the two arc tangents in a fixed sequence of float and double steps.
 * The sine side hands everything to sineCosine::steps, with a null pointer for a result nobody
 * wants. The arc tangent side chooses its cases from the bits of the arguments: arcTangent2
 * settles NaN, zeros and infinities, passes |y / x| to arcTangent and moves the answer into the
 * right quadrant. Nothing is kept between calls, so their order does not matter.
 */
#include "platform/math/Trig.h"

#include "platform/math/Bits.h"
#include "platform/math/SineCosineSteps.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Signed, so a set sign bit reads as a negative number. With that bit masked off, integer order is
// order of magnitude, which lets the range tests below compare words.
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

}  // namespace

BR_FMA_CLONES float sine(float x) {
  // Left unset because steps writes the wanted result on every path, infinities and NaN included.
  float s;
  sineCosine::steps(x, &s, nullptr);
  return s;
}

BR_FMA_CLONES float cosine(float x) {
  float c;
  sineCosine::steps(x, nullptr, &c);
  return c;
}

BR_FMA_CLONES void sineAndCosineReduced(float x, float& sineOut, float& cosineOut) { sineCosine::steps(x, &sineOut, &cosineOut); }

// Uses atan(x) = atan(c) + atan((x - c) / (1 + c * x)) to bring the argument within 7/16 of zero,
// where the polynomial holds. For x = 1, interval 1 reduces x to 0 and the result is the stored
// pi/4.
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
    // The sign is dropped here and comes back from hx at the return.
    x = std::fabs(x);
    if (ix < 0x3f980000) {    // |x| < 19/16
      if (ix < 0x3f300000) {  // 7/16 <= |x| < 11/16
        interval = 0;
        // (x - 0.5) / (1 + 0.5 * x) with both sides doubled.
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
      // The same formula with c at infinity: x = 4 becomes -0.25, and pi/2 - 0.245 gives 1.326.
      x = -1.0f / x;
    }
  }
  const float z = x * x;
  const float w = z * z;
  const float* a = kAtanPoly;
  // Odd and even coefficients are summed apart in powers of w. Regrouping the terms would change
  // the rounding and so the last bit.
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
  // For y = -1, x = -2 this is 1 | 2 = 3.
  const int quadrant = ((hy >> 31) & 1) | ((hx >> 30) & 2);  // sign of y, then 2 * sign of x
  if (iy == 0) {
    switch (quadrant) {
      case 0:
      // Returning y itself keeps the sign of a zero.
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
  // Roughly the difference of the exponents: y = 8, x = 2 gives 2.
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
    // pi is kPi + kPiLow, so the low part corrects z before the large subtraction rounds.
    case 2: return kPi - (z - kPiLow);
    default: return (z - kPiLow) - kPi;
  }
}

}  // namespace engine
