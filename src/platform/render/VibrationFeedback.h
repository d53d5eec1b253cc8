#pragma once
#include <cstdint>

#include "platform/render/DrawList.h"

namespace engine {

// A desktop screen cannot shake the player's hand, so a vibration is shown instead: while the
// motor would run, the screen's edges glow and the 3D picture may jolt, then both fade. How it
// looks tells the lengths apart at a glance: a short buzz is a thin, light glow without a jolt, a
// middle one a red glow with a jolt, a long one a deep, wide glow with a strong jolt. Times are
// real seconds (a game-over vibration plays while the game is frozen).
class VibrationFeedback {
 public:
  enum class Kind { none, light, middle, heavy };
  struct Look {
    Color color;         // at the very edge; alpha is the glow's strength there
    float thickness;     // of the glow, as a part of the screen's shorter side
    float shake;         // reach of the jolt, as a part of the shorter side
    double fadeSeconds;  // after the motor stops
  };
  static constexpr std::int64_t kLightUpToMs = 100;   // and shorter: a light buzz
  static constexpr std::int64_t kMiddleUpToMs = 300;  // and shorter: a middle one; longer: heavy

  static Kind kindOf(std::int64_t milliseconds);
  static const Look& look(Kind kind);

  // A vibration while a stronger one shows changes nothing; one as strong or stronger takes over
  // and runs at least as long as the one before.
  void vibrate(std::int64_t milliseconds, double now);
  // Nothing shows from now on until the next vibration (a new scene starts clean).
  void stop() { *this = VibrationFeedback{}; }
  // 1 while a vibration runs, fading to 0 after it; 0 when none shows.
  float strength(double now) const;
  // The kind showing now; none when nothing does.
  Kind kind(double now) const { return strength(now) > 0.0f ? kind_ : Kind::none; }
  // Sets the list's flash and shake and appends the edge glow to its UI, drawn over everything.
  void apply(DrawList& list, double now) const;

 private:
  double start_ = 0.0;
  double end_ = -1.0;  // the motor stops; the fade follows
  Kind kind_ = Kind::none;
};

}  // namespace engine
