#pragma once
// The steps of the engine's sine and cosine (see Trig.h), for the few hot routines that want them
// inline: each copy of such a routine compiled for fused multiply-add (BR_FMA_CLONES) then works
// them out with the instruction instead of the library call. fma is exact either way, so every
// copy gives the same bits; a file that clones must not let the compiler fuse a * b + c of its own
// (-ffp-contract=off).
#include <cstdint>

#include "platform/math/Bits.h"
#include "platform/math/FusedMultiplyAdd.h"

// A second copy for CPUs with fused multiply-add, picked at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__FMA__) && !defined(__EMSCRIPTEN__)
#define BR_FMA_CLONES __attribute__((target_clones("fma", "default")))
#else
#define BR_FMA_CLONES
#endif

// Inlined into every copy of its caller, so that each copy's fused multiply-adds are its own.
#define BR_STEPS_INLINE [[gnu::always_inline]] inline

namespace engine::sineCosine {

// Polynomials of cos (c) and sin (s) on [-pi/4, pi/4]; the second set serves the half turns where
// cos changes sign.
struct SinCosPoly {
  double c0, c1, c2, c3, c4, s1, s2, s3;
};
inline constexpr SinCosPoly kSinCosPoly[2] = {
    {1.0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {-1.0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
};
inline constexpr double kQuarterTurnSign[4] = {1.0, -1.0, -1.0, 1.0};
inline constexpr double kTwoOverPiScaled = 0x1.45f306dc9c883p+23;  // 2/pi * 2^24
inline constexpr double kHalfPiDouble = 0x1.921fb54442d18p+0;
inline constexpr double kHalfPiOver2To62 = 0x1.921fb54442d18p-62;
// The bits of 4/pi, for reducing large arguments exactly.
inline constexpr std::uint32_t kFourOverPiBits[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041,
};

// sin(x) for x (signed) in [-pi/4, pi/4]; x2 = x * x.
BR_STEPS_INLINE double sinPoly(double x, double x2, const SinCosPoly& p) {
  const double x3 = x * x2;
  const double s23 = fusedMultiplyAdd(x2, p.s3, p.s2);
  const double x5 = x3 * x2;
  return fusedMultiplyAdd(s23, x5, fusedMultiplyAdd(x3, p.s1, x));
}

// cos(x) for x in [-pi/4, pi/4], from x2 = x * x.
BR_STEPS_INLINE double cosPoly(double x2, const SinCosPoly& p) {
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
BR_STEPS_INLINE float quarterTurns(const Reduced& a, bool cosineWanted) {
  const SinCosPoly& p = kSinCosPoly[(a.signedN >> 1) & 1];
  const double r2 = a.r * a.r;
  if (((a.n & 1) != 0) == cosineWanted) return static_cast<float>(sinPoly(a.r * kQuarterTurnSign[a.signedN & 3], r2, p));
  return static_cast<float>(cosPoly(r2, p));
}

// |x| < 2^-12, where the sine is x and the cosine 1.
BR_STEPS_INLINE bool isTiny(float x) { return (bitsOf(x) & 0x7fffffffu) < 0x39800000u; }

// Sine and cosine of x, each wanted or not.
BR_STEPS_INLINE void steps(float x, float* sineOut, float* cosineOut) {
  const std::uint32_t xi = bitsOf(x);
  const std::uint32_t top = (xi >> 20) & 0x7ff;
  const double y = x;
  Reduced a;
  if (top < 0x3f4) {  // |x| < pi/4
    if (isTiny(x)) {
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

}  // namespace engine::sineCosine
