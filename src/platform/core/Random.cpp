/*
 * Keeps one generator state for the whole process, built from seed 1 and replaced by Random::seed.
 * Each draw goes through next and advances that state, so the number of earlier draws decides what
 * a later caller gets.
 */
#include "platform/core/Random.h"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and fully specified.
struct State {
  std::uint64_t s[4];
};

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

State makeState(std::uint64_t seed) {
  State st;
  for (auto& v : st.s) v = splitmix(seed);
  return st;
}

State& state() {
  static State st = makeState(1);
  return st;
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::seed(std::uint64_t seed) { state() = makeState(seed); }

std::uint64_t Random::next() {
  auto& s = state().s;
  const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the distance between two ints can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw unbiased.
  const std::uint64_t limit = ~0ull - (~0ull % span);
  // For a span of 10 the limit is 18446744073709551610, a multiple of 10, so below it each
  // remainder comes up equally often.
  std::uint64_t r;
  do {
    r = next();
  } while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % span));
}

// The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24, still below 1.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

float Random::range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * value(); }

}  // namespace engine
