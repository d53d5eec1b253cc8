#pragma once
#include <span>

#include "platform/input/TouchList.h"

namespace engine {

// What game code reads of the frame's touches: the list the input system sampled at the start of
// this frame, in the order the fingers went down. Without a world or an input system it is empty.
class Input {
 public:
  static int touchCount();
  // Throws std::out_of_range for an index outside the list (caught and logged by the frame loop).
  static const Touch& touch(int index);
  static std::span<const Touch> touches();
  // The world's screen in pixels (1080 x 1920 without a world).
  static int screenWidth();
  static int screenHeight();
  static const TouchList& touchList();
};

}  // namespace engine
