/*
 * Checks what callers may rely on from the seeded generator: reseeding replays the same numbers,
 * integer ranges exclude their maximum, and floats stay within their bounds. The generator is
 * reached through static calls, so the tests share its state. Each test seeds it before drawing,
 * which makes the outcome repeatable and independent of test order.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random::seed(42);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random::range(0, 1000));
  Random::seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::range(0, 1000), a[static_cast<std::size_t>(i)]) << i;
  Random::seed(43);
  int same = 0;
  for (int i = 0; i < 50; ++i) same += Random::range(0, 1000) == a[static_cast<std::size_t>(i)];
  // With 1000 possible values, two unrelated runs of 50 agree about 0.05 times on average, so a
  // few chance matches are tolerated.
  EXPECT_LT(same, 5);
}

TEST(Random, IntegerRangesAreHalfOpenAndCoverEveryValue) {
  struct Case {
    int min, max;
  };
  Random::seed(1);
  for (const Case c : {Case{0, 2}, Case{-3, 4}, Case{5, 6}, Case{0, 10}}) {
    std::array<int, 16> counts{};
    for (int i = 0; i < 4000; ++i) {
      const int v = Random::range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++counts[static_cast<std::size_t>(v - c.min)];
    }
    const int span = c.max - c.min;
    // The floor is half of an even share: -3..4 has a span of 7, so 4000 / 7 / 2 gives 285 and
    // each value must turn up at least 286 times.
    for (int k = 0; k < span; ++k) EXPECT_GT(counts[static_cast<std::size_t>(k)], 4000 / span / 2) << c.min << ".." << c.max;
  }
  EXPECT_EQ(Random::range(3, 3), 3) << "an empty range gives its minimum";
  EXPECT_EQ(Random::range(5, 1), 5);
}

TEST(Random, ARangeOfOneValueStillUsesUpADraw) {
  // The seeded traffic draws from ranges that can hold a single value: skipping the draw would
  // shift every later one.
  const struct {
    const char* what;
    float (*draw)();
    float value;
  } cases[] = {{"integers 5..6", [] { return static_cast<float>(Random::range(5, 6)); }, 5.0f},
               {"integers -1..0", [] { return static_cast<float>(Random::range(-1, 0)); }, -1.0f},
               {"floats 2..2", [] { return Random::range(2.0f, 2.0f); }, 2.0f}};
  // Records what follows exactly one draw; each case then reseeds and must leave the generator at
  // that same point.
  Random::seed(11);
  Random::next();
  const std::uint64_t second = Random::next();
  for (const auto& c : cases) {
    Random::seed(11);
    EXPECT_EQ(c.draw(), c.value) << c.what;
    EXPECT_EQ(Random::next(), second) << c.what;
  }
}

TEST(Random, FloatsStayInRange) {
  Random::seed(7);
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    const float r = Random::range(-2.0f, 3.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 3.0f);
  }
}

}  // namespace
}  // namespace engine
