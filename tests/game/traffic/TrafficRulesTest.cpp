/*
 * Checks the plain functions behind the generator's car names, tiers, gaps and mirroring, with
 * rows on both sides of each change.
 */
#include <gtest/gtest.h>

#include "game/traffic/TrafficRules.h"

namespace {

using namespace TrafficRules;

TEST(TrafficRules, NamesCarryAtLeastThreeDigits) {
  const std::pair<int, const char*> cases[] = {{1, "OtherCar_001"},   {9, "OtherCar_009"},     {10, "OtherCar_010"},
                                               {999, "OtherCar_999"}, {1000, "OtherCar_1000"}, {12345, "OtherCar_12345"}};
  for (const auto& [count, name] : cases) EXPECT_EQ(otherCarName(count), name);
}

TEST(TrafficRules, TierAndGapByRefillBatch) {
  struct Row {
    int batch, tier, gapMaxExclusive;
  };
  // The gap limit is exclusive, as the random draw takes it: 21 allows gaps up to 20, and 16 up to
  // 15.
  const Row rows[] = {{1, 1, 21}, {2, 1, 21}, {3, 2, 16}, {5, 2, 16}, {6, 3, 16}, {9, 3, 16}, {40, 3, 16}};
  for (const Row& r : rows) {
    EXPECT_EQ(refillTier(r.batch), r.tier) << r.batch;
    EXPECT_EQ(refillGapMaxExclusive(r.batch), r.gapMaxExclusive) << r.batch;
  }
}

TEST(TrafficRules, MirroredExtrasFromBatchSixThenWiderFromNine) {
  struct Row {
    int batch;
    float x;
    bool mirrors;
  };
  // Only the size of the offset counts, and it must exceed the limit: in batch 8, -10 does not
  // mirror and -11 does; from batch 9, 8 does not and 9 does.
  const Row rows[] = {{1, -15, false}, {5, 14, false}, {6, 10, false}, {6, 11, true}, {6, -15, true},
                      {8, -10, false}, {8, -11, true}, {9, 8, false},  {9, 9, true},  {9, -9, true},
                      {12, -8, false}, {12, 0, false}, {12, 14, true}, {7, 9, false}};
  for (const Row& r : rows) EXPECT_EQ(refillMirrors(r.batch, r.x), r.mirrors) << r.batch << " " << r.x;
}

}  // namespace
