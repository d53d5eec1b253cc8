#include "game/vehicles/ChaseSpeed.h"

float chaseTargetSpeed(float gap, float playerSpeed, float totalMoveLength, bool isTap) {
  if (gap < 0.0f) return playerSpeed * 0.8f;
  if (gap > 45.0f) return playerSpeed * 1.2f;
  if (gap > 35.0f) return playerSpeed * 1.1f;
  // Steering hard costs the pursuer ground in the middle distances.
  const float steering = 1.0f - 0.5f * totalMoveLength;
  if (gap > 20.0f) return playerSpeed * 1.05f * steering;
  if (gap > 10.0f) return playerSpeed * 1.02f * steering;
  return isTap ? playerSpeed : playerSpeed * 1.02f;
}
