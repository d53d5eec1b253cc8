#pragma once
#include "platform/input/TouchList.h"

namespace engine {

// Where the frame's touches come from: the window, a script, a recording being replayed, or nothing.
// The input system calls sample() once per frame, with the unscaled time since start, on a list
// whose screen size is already set; a source may change the screen size (a replay restores the
// recorded one) but normally only fills the touches.
class TouchSource {
 public:
  virtual ~TouchSource() = default;
  virtual void sample(double time, TouchList& out) = 0;
  // The run is over: a recorder closes its file here and throws InputError if it could not.
  virtual void finish() {}
};

// No touch screen: the list is always empty.
class NoTouchSource final : public TouchSource {
 public:
  void sample(double, TouchList& out) override { out.clear(); }
};

}  // namespace engine
