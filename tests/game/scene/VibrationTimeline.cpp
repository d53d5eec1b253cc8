#include "game/scene/VibrationTimeline.h"

namespace gametest {

VibrationTimeline::VibrationTimeline(GameScene& scene) : scene_(scene) {
  mark();
  // The observer keeps the state alive: the recorder may outlive this timeline.
  scene.recorder.addObserver([state = state_, &world = scene.world](const engine::ServiceCall& call) {
    if (call.op == engine::ServiceOp::Vibrate)
      state->pulses.push_back({world.time().frameCount - state->start, call.milliseconds});
  });
}

void VibrationTimeline::mark() {
  state_->start = scene_.world.time().frameCount + 1;
  state_->pulses.clear();
}

void PrintTo(const VibrationTimeline::Pulse& pulse, std::ostream* os) {
  *os << "{frame " << pulse.frame << ", " << pulse.milliseconds << " ms}";
}

}  // namespace gametest
