#pragma once
#include <cstdint>
#include <cstring>

#include "platform/math/Vector.h"

// Four floats worked on at once, lane by lane. Each lane does the same rounding a float does,
// so code written with them gives the bits the scalar code does, in every build (GCC, clang and
// the web build all know these vectors), as long as no product and sum are fused into one
// rounding: GCC does not fuse in ISO C++, and a file using these under clang says so itself.
namespace engine {

using Lanes = float __attribute__((vector_size(16)));
using LaneBits = std::int32_t __attribute__((vector_size(16)));

// Loaded as one vector, so that shuffles of it stay shuffles rather than loads of each lane.
inline Lanes lanes(const Vec4& v) {
  static_assert(sizeof(Vec4) == sizeof(Lanes));
  Lanes l;
  std::memcpy(&l, &v, sizeof l);
  return l;
}
// The four floats from `p` on, all of which must be readable.
inline Lanes lanesAt(const float* p) {
  Lanes l;
  std::memcpy(&l, p, sizeof l);
  return l;
}
inline Lanes splat(float s) { return Lanes{s, s, s, s}; }
inline Vec3 firstThree(Lanes v) { return {v[0], v[1], v[2]}; }

// std::fabs of each lane: the sign bit cleared.
inline Lanes magnitudes(Lanes v) {
  LaneBits bits;
  std::memcpy(&bits, &v, sizeof bits);  // std::bit_cast is missing from the web build's library
  bits &= LaneBits{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
  Lanes signless;
  std::memcpy(&signless, &bits, sizeof signless);
  return signless;
}

// The first three lanes, and zero in the fourth.
inline Lanes firstThreeOnly(Lanes v) {
  LaneBits bits;
  std::memcpy(&bits, &v, sizeof bits);
  bits &= LaneBits{-1, -1, -1, 0};
  Lanes kept;
  std::memcpy(&kept, &bits, sizeof kept);
  return kept;
}

}  // namespace engine
