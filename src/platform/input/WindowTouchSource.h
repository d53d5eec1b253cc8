#pragma once
#include "platform/input/TouchSource.h"
#include "platform/input/TouchTracker.h"

namespace engine {

// Touches fed by the desktop (or web) window code as they arrive. Positions are in pixels with the
// origin at the bottom left; the window flips its y axis before calling. Finger ids are small
// numbers chosen by the window (the mouse is finger 0). The list is built at the next sample.
// Main thread only.
class WindowTouchSource final : public TouchSource {
 public:
  void fingerDown(int finger, Vec2 position) { tracker_.down(finger, position); }
  void fingerMove(int finger, Vec2 position) { tracker_.move(finger, position); }
  void fingerUp(int finger) { tracker_.up(finger); }
  // The window lost focus or the system took the touches: every held finger is Cancelled.
  void cancelAll() { tracker_.cancelAll(); }
  bool isDown(int finger) const { return tracker_.isDown(finger); }

  void sample(double, TouchList& out) override { tracker_.sample(out); }

 private:
  TouchTracker tracker_;
};

}  // namespace engine
