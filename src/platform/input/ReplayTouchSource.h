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

  void sample(double, TouchList& out) override {
    if (next_ < recording_.frameCount()) {
      recording_.frame(next_++, out);
    } else {
      out.clear();
    }
  }
  bool finished() const { return next_ >= recording_.frameCount(); }
  const TouchRecording& recording() const { return recording_; }

 private:
  TouchRecording recording_;
  int64_t next_ = 0;
};

}  // namespace engine
