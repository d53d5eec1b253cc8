#pragma once
#include <memory>

#include "platform/core/System.h"
#include "platform/input/TouchList.h"
#include "platform/input/TouchSource.h"

namespace engine {

// Samples the current touch source once per frame, at the frame's input step, with the unscaled
// time since start, and keeps the list for the rest of the frame. Game code reads it through Input.
// The list is on the world's screen; a source that brings its own screen (a replay of a run on
// another screen) resizes the world's, so cameras and touches agree.
class InputSystem final : public System {
 public:
  InputSystem();

  // Before the other input users of the frame (UI pointer events read this list).
  int order() const override { return -1000; }
  void beginFrame(World& world) override;

  // Replaces the source; the list stays as it is until the next frame samples the new one.
  void setSource(std::unique_ptr<TouchSource> source);
  TouchSource& source() { return *source_; }
  // Ends the run for the source (a recorder closes its file); throws InputError if that failed.
  void finish() { source_->finish(); }

  const TouchList& touches() const { return touches_; }

 private:
  std::unique_ptr<TouchSource> source_;
  TouchList touches_;
};

}  // namespace engine
