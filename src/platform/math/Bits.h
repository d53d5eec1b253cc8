#pragma once
#include <cstdint>
#include <cstring>

namespace engine {

// A float's bits (std::bit_cast is missing from the WebAssembly build's library).
inline std::uint32_t bitsOf(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

inline std::uint64_t bitsOf(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Equal bit for bit: what a cached result was worked out from is unchanged (unlike ==, tells -0
// from 0 and matches a NaN to itself).
template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;  // NOLINT(bugprone-suspicious-memory-comparison): the bits are the point
}

}  // namespace engine
