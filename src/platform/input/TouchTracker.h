#pragma once
#include <array>

#include "platform/input/TouchList.h"

namespace engine {

// Turns finger events (down, move, up, cancel) that arrive between frames into the per-frame touch
// list with its phases. Rules:
// - a touch is Began on the first frame after its down, at its latest position, with no movement;
// - then Moved (position changed since the previous frame) or Stationary;
// - Ended on the frame after its up (Cancelled after a cancel), with the last movement, then gone;
// - a finger that goes down and up between two frames still shows: Began, then Ended next frame;
// - a finger that lifts and goes down again before its Ended frame begins anew on the frame after;
// - a touch cancelled before its first frame never shows;
// - a down for a finger already held is a move; move/up/cancel for a finger not held are ignored.
// The list is ordered by the time the fingers went down. No heap use.
class TouchTracker {
 public:
  static constexpr int kCapacity = TouchList::kCapacity;

  void down(int finger, Vec2 position);
  void move(int finger, Vec2 position);
  void up(int finger);
  void cancel(int finger);
  void cancelAll();
  void reset() { count_ = 0; }

  // Whether the finger is on the screen as far as the events received so far say.
  bool isDown(int finger) const { return findHeld(finger) >= 0; }

  // Appends this frame's touches to `out` (after clearing it) and advances every touch one frame.
  void sample(TouchList& out);

 private:
  struct Slot {
    int finger = 0;
    Vec2 position{0.0f};
    Vec2 reported{0.0f};  // position in the last frame it was listed
    bool shown = false;   // its Began frame has been listed
    bool lifted = false;
    bool cancelled = false;
  };

  int findHeld(int finger) const;

  std::array<Slot, kCapacity> slots_{};
  int count_ = 0;
};

}  // namespace engine
