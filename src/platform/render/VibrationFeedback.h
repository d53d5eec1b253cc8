#pragma once
#include <cstdint>

#include "platform/render/DrawList.h"

namespace engine {

// A desktop screen cannot shake the player's hand, so a vibration is shown instead: while the
// motor would run, the 3D picture jolts and the screen's edges glow, then both fade. Times are
// real seconds (a game-over vibration plays while the game is frozen).
class VibrationFeedback {
 public:
  static constexpr double kShortestSeconds = 0.12;  // a 60 ms buzz still has to be seen
  static constexpr double kFadeSeconds = 0.18;

  void vibrate(std::int64_t milliseconds, double now);
  // 1 while a vibration runs, fading to 0 after it; 0 when none ran.
  float strength(double now) const;
  // Sets the list's flash and shake and appends the edge glow to its UI, drawn over everything.
  void apply(DrawList& list, double now) const;

 private:
  double start_ = 0.0;
  double end_ = -1.0;  // the motor stops; the fade follows
};

}  // namespace engine
