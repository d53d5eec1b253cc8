#pragma once
#include <cmath>

namespace engine {

// Float trigonometry that gives the same bits in every build. The C libraries' own float
// functions (glibc on the desktop, musl in the WebAssembly build) differ in the last bit for a few
// arguments in a thousand, and a last bit is enough for the same run to part ways between builds.
//
// Sine and cosine in radians, step by step as glibc works them out in double on a desktop CPU with
// fused multiply-add (a reduction by multiples of pi/2 and short polynomials), so desktop results
// stay what they were and the browser gets the same; a fused multiply-add is exact on both.
float sine(float x);
float cosine(float x);
// Both at once, from one reduction: the same bits as the two calls. Angles too small to turn
// anything (rest poses are mostly zero) take no call.
void sineAndCosineReduced(float x, float& sine, float& cosine);
inline void sineAndCosine(float x, float& sine, float& cosine) {
  if (std::fabs(x) < 0x1p-12f) {
    sine = x;
    cosine = 1.0f;
  } else {
    sineAndCosineReduced(x, sine, cosine);
  }
}

// Tangent and arc sine are worked out in double and rounded once: the double functions of the two
// libraries differ too, but far below what the rounding keeps.
inline float tangent(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float arcSine(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }

// Arc tangents in single precision, step by step as glibc works them out on the desktop (the
// classic reduction to four intervals and an odd polynomial), so desktop results stay what they
// were and the browser gets the same: rounding the double result instead would change one call in
// six. In radians; arcTangent2(y, x) is the angle of the point (x, y), in [-pi, pi].
float arcTangent(float x);
float arcTangent2(float y, float x);

}  // namespace engine
