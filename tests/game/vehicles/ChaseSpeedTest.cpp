/*
 * Checks chaseTargetSpeed row by row: each ChaseCase gives a gap, a move length and a tap flag,
 * and the parameterised test expects the player's speed of 100 times that row's factor. A separate
 * test varies the player's speed at one fixed gap.
 */
#include <gtest/gtest.h>

#include "game/vehicles/ChaseSpeed.h"

namespace {

struct ChaseCase {
  float gap;
  float totalMoveLength;
  bool isTap;
  float expectedFactor;  // of the player's speed
};

class ChaseSpeedTable : public ::testing::TestWithParam<ChaseCase> {};

TEST_P(ChaseSpeedTable, PicksTheFirstMatchingRow) {
  const ChaseCase& c = GetParam();
  EXPECT_FLOAT_EQ(chaseTargetSpeed(c.gap, 100.0f, c.totalMoveLength, c.isTap), 100.0f * c.expectedFactor)
      << "gap " << c.gap << " move " << c.totalMoveLength << " tap " << c.isTap;
}

// Gaps sit on and just past the limits, and a limit still belongs to the nearer row: 10 with a tap
// gives 1.0, 10.001 gives 1.02. In these cases move length lowers the speed only above 10 and up
// to 35: gap 35 with move 0.5 gives 100 x 1.05 x 0.75 = 78.75.
INSTANTIATE_TEST_SUITE_P(Boundaries, ChaseSpeedTable,
                         ::testing::Values(ChaseCase{-0.001f, 0, false, 0.8f}, ChaseCase{-50, 1, true, 0.8f},
                                           ChaseCase{0, 0, false, 1.02f}, ChaseCase{0, 0, true, 1.0f},
                                           ChaseCase{10, 0, false, 1.02f}, ChaseCase{10, 1, true, 1.0f},
                                           ChaseCase{10.001f, 0, true, 1.02f}, ChaseCase{20, 0, false, 1.02f},
                                           ChaseCase{20, 1, false, 1.02f * 0.5f}, ChaseCase{20.001f, 0, false, 1.05f},
                                           ChaseCase{35, 0.5f, true, 1.05f * 0.75f}, ChaseCase{35, 1, false, 1.05f * 0.5f},
                                           ChaseCase{35.001f, 1, false, 1.1f}, ChaseCase{45, 0, true, 1.1f},
                                           ChaseCase{45.001f, 1, true, 1.2f}, ChaseCase{500, 0, false, 1.2f}));

TEST(ChaseSpeed, ScalesWithThePlayersSpeed) {
  // A gap of 50 falls in the 1.2 row, so 250 gives 300 and a standing player gives 0.
  EXPECT_FLOAT_EQ(chaseTargetSpeed(50.0f, 0.0f, 0.0f, false), 0.0f);
  EXPECT_FLOAT_EQ(chaseTargetSpeed(50.0f, 250.0f, 0.0f, false), 300.0f);
}

}  // namespace
