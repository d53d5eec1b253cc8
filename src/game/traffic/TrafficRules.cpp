/*
 * Stateless rules that turn a count or an offset into a car name, a tier, a gap limit or a
 * mirroring decision.
 */
#include "game/traffic/TrafficRules.h"

#include <cmath>
#include <cstdio>

namespace TrafficRules {

std::string otherCarName(int count) {
  // The longest int has 11 characters, so it fits with its terminator.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", count);
  return std::string("OtherCar_") + digits;
}

int refillTier(int addLoopCount) {
  if (addLoopCount < 3) return 1;
  if (addLoopCount < 6) return 2;
  return 3;
}

int refillGapMaxExclusive(int addLoopCount) { return addLoopCount < 3 ? 21 : 16; }

// The sign is ignored: offset -9 mirrors in batch 9 but not in batch 6.
bool refillMirrors(int addLoopCount, float positionX) {
  const float magnitude = std::fabs(positionX);
  if (addLoopCount >= 9) return magnitude > 8.0f;
  if (addLoopCount >= 6) return magnitude > 10.0f;
  return false;
}

}  // namespace TrafficRules
