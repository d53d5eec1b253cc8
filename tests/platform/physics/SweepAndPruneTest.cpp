/*
 * Holds the overlapping pairs a sweep reports against an all-pairs check, or against pairs worked
 * out by hand. Each test fills its own SweepAndPrune with boxes under integer ids and reads the
 * pairs back through forEachOverlap. Both sides store a pair smaller id first, so the sets compare
 * equal whatever order the sweep reports in. The random tests keep their own copy of the boxes,
 * and each change must reach both that copy and the sweep before they are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/SweepAndPrune.h"

namespace engine {
namespace {

using PairSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// A set alone would hide a pair reported as both (a, b) and (b, a), so the result of each insert
// is checked after the ids are put in order.
PairSet sweptPairs(SweepAndPrune& sap) {
  PairSet pairs;
  sap.forEachOverlap([&](std::uint32_t a, std::uint32_t b) {
    EXPECT_NE(a, b);
    const bool fresh = pairs.insert({std::min(a, b), std::max(a, b)}).second;
    EXPECT_TRUE(fresh) << "pair reported twice: " << a << ", " << b;
  });
  return pairs;
}

// Starting j at i + 1 yields each pair once, already smaller id first. A removed box keeps its
// last bounds in the vector, so present has to be asked as well.
PairSet bruteForcePairs(const std::vector<Aabb>& boxes, const std::vector<bool>& present) {
  PairSet pairs;
  for (std::uint32_t i = 0; i < boxes.size(); ++i)
    for (std::uint32_t j = i + 1; j < boxes.size(); ++j)
      if (present[i] && present[j] && boxes[i].overlaps(boxes[j])) pairs.insert({i, j});
  return pairs;
}

Aabb boxAt(const Vec3& c, const Vec3& half) { return {c - half, c + half}; }

// Boxes drift, teleport, appear and vanish at random; every step the sweep must report
// exactly the pairs an all-pairs check finds.
TEST(SweepAndPrune, ReportsExactlyTheOverlappingPairsWhileBoxesMoveAppearAndVanish) {
  // A fixed seed repeats the same run, so a failing step can be reached again.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  constexpr std::uint32_t kCount = 300;
  std::vector<Aabb> boxes(kCount);
  std::vector<Vec3> velocity(kCount);
  std::vector<bool> present(kCount, false);
  SweepAndPrune sap;
  auto randomBox = [&] {
    // Along a road: 600 long, 30 wide.
    return boxAt(Vec3(unit(rng) * 30, 0, unit(rng) * 600), Vec3(1 + unit(rng), 1, 2 + 2 * unit(rng)));
  };
  for (std::uint32_t i = 0; i < kCount; ++i) {
    boxes[i] = randomBox();
    // Sideways drift averages zero, but along z it lies between -0.5 and 1.5, so boxes overtake
    // one another as they go.
    velocity[i] = Vec3(unit(rng) - 0.5f, 0, 2 * unit(rng) - 0.5f);
    // Every fourth id starts absent, 75 of the 300, so later inserts also bring in ids the sweep
    // has not held before.
    if (i % 4 != 0) {
      sap.insert(i, boxes[i]);
      present[i] = true;
    }
  }
  std::size_t totalPairs = 0;
  for (int step = 0; step < 200; ++step) {
    for (std::uint32_t i = 0; i < kCount; ++i) {
      // One roll decides the whole step: a present box leaves below 0.01 and teleports above
      // 0.995, and an absent one appears below 0.02.
      const float roll = unit(rng);
      if (present[i] && roll < 0.01f) {
        sap.remove(i);
        present[i] = false;
        continue;
      }
      if (!present[i] && roll < 0.02f) {
        boxes[i] = randomBox();
        sap.insert(i, boxes[i]);
        present[i] = true;
        continue;
      }
      if (!present[i]) continue;
      Vec3 move = velocity[i];
      if (roll > 0.995f) move.z += 300.0f;  // a teleport far along the road
      // Both corners take the same move, so the box keeps its size.
      boxes[i].min += move;
      boxes[i].max += move;
      sap.update(i, boxes[i]);
    }
    const PairSet expected = bruteForcePairs(boxes, present);
    ASSERT_EQ(sweptPairs(sap), expected) << "step " << step;
    totalPairs += expected.size();
  }
  EXPECT_GT(totalPairs, 500u);  // the scenario must actually produce overlaps
}

// Boxes of three groups packed on one spot and regrouped at random: only the pairs of groups
// that meet are reported, each once, within a group and across two.
TEST(SweepAndPrune, ReportsOnlyPairsOfGroupsThatMeet) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  constexpr std::uint32_t kCount = 120;
  std::vector<Aabb> boxes(kCount);
  std::vector<std::uint32_t> group(kCount);
  // Groups 0 and 1 ignore their own members, group 2 meets itself, and different groups meet. The
  // answer is the same with g and h swapped.
  const auto meet = [](std::uint32_t g, std::uint32_t h) { return g != h || g == 2; };
  SweepAndPrune sap;
  for (std::uint32_t i = 0; i < kCount; ++i) {
    boxes[i] = boxAt(Vec3(unit(rng) * 8, 0, unit(rng) * 40), Vec3(1));
    group[i] = i % 3;
    sap.insert(i, boxes[i], group[i]);
  }
  for (int step = 0; step < 30; ++step) {
    for (std::uint32_t i = 0; i < kCount; ++i) {
      if (unit(rng) < 0.1f) {
        // The factor stays under 3 so that even a roll of 1.0 gives 2.999, cut to group 2, and not
        // a fourth group.
        group[i] = static_cast<std::uint32_t>(unit(rng) * 2.999f);
        sap.setGroup(i, group[i]);
      }
      boxes[i].min.z += unit(rng) - 0.5f;
      // Rebuilding max from min holds the length at 2, where moving both ends would let rounding
      // build up.
      boxes[i].max.z = boxes[i].min.z + 2;
      sap.update(i, boxes[i]);
    }
    PairSet expected;
    for (std::uint32_t i = 0; i < kCount; ++i)
      for (std::uint32_t j = i + 1; j < kCount; ++j)
        if (boxes[i].overlaps(boxes[j]) && meet(std::min(group[i], group[j]), std::max(group[i], group[j])))
          expected.insert({i, j});
    PairSet swept;
    sap.forEachOverlap(meet, [&](std::uint32_t a, std::uint32_t b) {
      EXPECT_TRUE(swept.insert({std::min(a, b), std::max(a, b)}).second) << "pair reported twice: " << a << ", " << b;
    });
    ASSERT_EQ(swept, expected) << "step " << step;
    // Two empty sets would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());
  }
}

TEST(SweepAndPrune, SweepsAlongTheAxisOfLargestSpread) {
  SweepAndPrune sap;
  for (std::uint32_t i = 0; i < 50; ++i) sap.insert(i, boxAt(Vec3(0.1f * i, 0, 10.0f * i), Vec3(1)));
  // The pairs are dropped here; the sweep runs so that the axis is read after it has met these
  // boxes, spread 490 along z and 4.9 along x.
  sweptPairs(sap);
  EXPECT_EQ(sap.sweepAxis(), 2);
  for (std::uint32_t i = 0; i < 50; ++i) sap.update(i, boxAt(Vec3(10.0f * i, 0, 0.1f * i), Vec3(1)));
  EXPECT_EQ(sweptPairs(sap).size(), 0u);
  EXPECT_EQ(sap.sweepAxis(), 0);
}

TEST(SweepAndPrune, TouchingBoundsOverlapAndRemovedBoxesDoNot) {
  SweepAndPrune sap;
  sap.insert(0, boxAt(Vec3(0), Vec3(1)));
  sap.insert(1, boxAt(Vec3(2, 0, 0), Vec3(1)));
  sap.insert(2, boxAt(Vec3(-2, 0, 0), Vec3(1)));
  // Box 0 spans -1 to 1 in x, box 1 starts at 1 and box 2 ends at -1, so both share a face with
  // box 0 while staying 2 apart from each other.
  EXPECT_EQ(sweptPairs(sap), (PairSet{{0, 1}, {0, 2}}));
  sap.remove(0);
  EXPECT_FALSE(sap.contains(0));
  EXPECT_EQ(sap.size(), 2u);
  EXPECT_EQ(sweptPairs(sap), PairSet{});
  // Id 0 is used again after its removal, now spanning 0.4 to 0.6, inside the gap between the
  // other two.
  sap.insert(0, boxAt(Vec3(0.5f, 0, 0), Vec3(0.1f)));
  EXPECT_EQ(sweptPairs(sap), PairSet{});
  sap.update(0, boxAt(Vec3(1, 0, 0), Vec3(0.5f)));
  EXPECT_EQ(sweptPairs(sap), (PairSet{{0, 1}}));
}

// Touching counts on every face, above or below, whichever axis the sweep runs along, within a
// group and between two.
TEST(SweepAndPrune, BoxesTouchingOnAnyFaceOverlap) {
  // Group 5 meets nothing, itself included, so the row below steers the sweep without adding
  // pairs.
  const auto meet = [](std::uint32_t g, std::uint32_t h) { return g != 5 && h != 5; };
  for (int sweep = 0; sweep < 3; ++sweep)
    for (int face = 0; face < 3; ++face)
      for (const float side : {-1.0f, 1.0f})
        for (const bool twoGroups : {false, true}) {
          SweepAndPrune sap;
          // A row that meets nothing, strung out along the axis the sweep is to take.
          Vec3 along(0.0f);
          along[sweep] = 100.0f;
          for (std::uint32_t i = 0; i < 6; ++i) sap.insert(10 + i, boxAt(along * static_cast<float>(i + 1), Vec3(0.5f)), 5);
          Vec3 offset(0.0f);
          // Two half sizes of 1 put the centres exactly 2 apart, so the faces coincide.
          offset[face] = 2.0f * side;
          sap.insert(0, boxAt(Vec3(0.0f), Vec3(1.0f)), 0);
          sap.insert(1, boxAt(offset, Vec3(1.0f)), twoGroups ? 1 : 0);
          PairSet swept;
          sap.forEachOverlap(meet, [&](std::uint32_t a, std::uint32_t b) { swept.insert({std::min(a, b), std::max(a, b)}); });
          EXPECT_EQ(swept, (PairSet{{0, 1}}))
              << "sweep " << sweep << ", face " << face << ", side " << side << ", two groups " << twoGroups;
          // Confirms that the row did turn the sweep to the axis under test.
          EXPECT_EQ(sap.sweepAxis(), sweep);
        }
}

}  // namespace
}  // namespace engine
