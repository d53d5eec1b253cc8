#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "game/scene/GameScene.h"

namespace gametest {

// Every vibration the scene's device receives, with the frame it arrives on, so a pattern queued
// on timers is checked pulse by pulse and not only once all have fired.
class VibrationTimeline {
 public:
  struct Pulse {
    std::int64_t frame;  // counted from mark(): frame 0 is the first frame run after it
    std::int64_t milliseconds;
    bool operator==(const Pulse&) const = default;
  };

  explicit VibrationTimeline(GameScene& scene);
  // Counts frames from now: call it just before the pattern is queued.
  void mark();
  const std::vector<Pulse>& pulses() const { return state_->pulses; }

 private:
  struct State {
    std::vector<Pulse> pulses;
    std::int64_t start = 0;
  };
  GameScene& scene_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

void PrintTo(const VibrationTimeline::Pulse& pulse, std::ostream* os);

}  // namespace gametest
