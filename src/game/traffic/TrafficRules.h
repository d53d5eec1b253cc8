#pragma once
#include <cstdint>
#include <string>

// The numbers of placing traffic along the road, kept apart from the components so the
// tables can be checked on their own.
namespace TrafficRules {

inline constexpr float kFirstCarDistance = 140.0f;  // before the first gap
inline constexpr float kCarSpeed = 100.0f;
inline constexpr int kCarsPerRefill = 10;
inline constexpr float kRefillTailFraction = 0.05f;  // tail this close ahead of the player: refill
inline constexpr float kCursorAdvancePerSecond = 100.0f;
inline constexpr float kLevelStartDelay = 5.0f;
inline constexpr std::int32_t kOtherCarLayer = 20;

// Half-open ranges for engine::Random::range.
inline constexpr int kOffsetMin = -15;  // -15..14
inline constexpr int kOffsetMaxExclusive = 15;
inline constexpr int kGapMin = 14;

// "OtherCar_" and the count with at least three digits.
std::string otherCarName(int count);

// Tier of the cars of refill batch `addLoopCount` (1-based).
int refillTier(int addLoopCount);
// Exclusive upper end of the gap draw: 14..20 for the set-up and the first two refills, then 14..15.
int refillGapMaxExclusive(int addLoopCount);
// Whether a car at lateral offset `positionX` of this batch gets a mirrored partner.
bool refillMirrors(int addLoopCount, float positionX);

}  // namespace TrafficRules
