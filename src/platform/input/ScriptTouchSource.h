#pragma once
#include <optional>

#include "platform/input/TouchScript.h"
#include "platform/input/TouchSource.h"
#include "platform/input/TouchTracker.h"

namespace engine {

// Plays a touch script: at each sample, every line whose time has been reached is applied, then the
// frame's touch list is built. Times are compared with a microsecond of slack so that a line at
// 0.5 s lands on the frame at 30/60 s even when the frame clock sums to 0.4999999.
class ScriptTouchSource final : public TouchSource {
 public:
  explicit ScriptTouchSource(TouchScript script) : script_(std::move(script)) {}

  void sample(double time, TouchList& out) override;
  bool finished() const { return done_; }

 private:
  TouchScript script_;
  TouchTracker tracker_;
  std::optional<TouchScriptEvent> pending_;  // read, its time not reached yet
  bool done_ = false;
};

}  // namespace engine
