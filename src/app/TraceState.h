#pragma once
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/System.h"

namespace engine {
class World;
}

namespace app {

// The state of the attempt under way, as the run's trace shows it: the mode and flags of the
// play controller, the countdown, the player's speeds and steering, the counters, the game flow's
// level and state, the time scale, the finger, the live traffic and the game-over panel.
// Nothing while no play controller is loaded.
std::optional<nlohmann::json> playState(engine::World& world);

// Writes a "state" event to the trace every `every` frames, at the very end of the frame.
class TraceStateWriter final : public engine::System {
 public:
  explicit TraceStateWriter(int every = 1) : every_(every < 1 ? 1 : every) {}
  int order() const override { return 1000; }  // after every other system has finished the frame
  void endFrame(engine::World& world) override;

 private:
  int every_;
};

// Floats go to the trace by their shortest decimal form (0.1f as 0.1, not 0.10000000149011612),
// so the files read well and equal values always print alike.
nlohmann::json traceNumber(float value);

}  // namespace app
