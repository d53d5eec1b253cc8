#pragma once
#include "platform/math/Vector.h"

// Questions about the frame's touch list. Only touches count; there is no mouse path.
class InputEx {
 public:
  // The first touch has just begun.
  static bool GetTapEnter();
  // Some touch is held (began, moved or stationary).
  static bool GetTapStay();
  // The first touch has just ended.
  static bool GetTapExit();
  // The first touch's position in pixels (z = 0). Ask GetTapStay() first.
  static engine::Vec3 tapPosition();
  // The first touch's movement since the previous frame, pixels. Ask GetTapStay() first.
  static engine::Vec2 deltaPosition();
};
