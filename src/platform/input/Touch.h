#pragma once
#include <optional>
#include <string_view>

#include "platform/math/Vector.h"

namespace engine {

// The life of one touch over frames: Began on its first frame, Moved or Stationary while held,
// Ended on the frame it lifts (Cancelled when the system takes it away), gone after.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};       // pixels, origin bottom left
  Vec2 deltaPosition{0.0f};  // movement since the previous frame, pixels
  TouchPhase phase = TouchPhase::Began;

  bool operator==(const Touch&) const = default;
};

// True while the finger is on the screen (Began, Moved, Stationary).
inline bool isHeld(TouchPhase phase) { return phase != TouchPhase::Ended && phase != TouchPhase::Cancelled; }

// Lower-case names used by the recording files: "began", "moved", "stationary", "ended", "canceled".
std::string_view touchPhaseName(TouchPhase phase);
std::optional<TouchPhase> touchPhaseFromName(std::string_view name);

}  // namespace engine
