#pragma once
#include "platform/input/TouchRecording.h"
#include "platform/input/TouchSource.h"

namespace engine {

// Replays a recording frame by frame: the n-th sample gives the n-th recorded list, screen size
// included, whatever the time (the run being replayed has the same frames). After the last
// recorded frame the list is empty.
class ReplayTouchSource final : public TouchSource {
 public:
  explicit ReplayTouchSource(TouchRecording recording) : recording_(std::move(recording)) {}

  void sample(double, TouchList& out) override { recording_.next(out); }  // empty after the last frame
  bool finished() const { return recording_.played() >= recording_.frameCount(); }
  const TouchRecording& recording() const { return recording_; }

 private:
  TouchRecording recording_;
};

}  // namespace engine
