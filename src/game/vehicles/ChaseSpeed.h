#pragma once

// The pursuer's target speed before its guard and floor, from how far the player is ahead
// (gap), the player's follow speed, the recent sideways finger travel (0..1) and whether the
// screen is held. Ahead of the player it falls back; far behind it closes in; close behind it
// creeps up only while the player coasts.
float chaseTargetSpeed(float gap, float playerSpeed, float totalMoveLength, bool isTap);
