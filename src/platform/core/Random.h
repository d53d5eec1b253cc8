#pragma once
#include <cstdint>

namespace engine {

// The one seeded random source of the process. Same seed, same sequence, on every platform.
class Random {
 public:
  static void seed(std::uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  static int range(int minInclusive, int maxExclusive);
  // Uniform float in [0, 1).
  static float value();
  static float range(float minInclusive, float maxInclusive);
  static std::uint64_t next();
};

}  // namespace engine
