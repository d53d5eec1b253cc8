#pragma once
#include "platform/math/Vector.h"

// What the input component publishes every frame a finger is down.
struct InputRecord {
  engine::Vec2 Item1{0.0f};  // first touch on the screen, pixels
  engine::Vec3 Item2{0.0f};  // drag since the touch began, in screen widths, times the drag multiplier
  float Item3 = 0.0f;        // horizontal position: -1 left edge, 0 centre, +1 right edge
  float Item4 = 0.0f;        // horizontal travel since the previous frame, in screen widths
};
