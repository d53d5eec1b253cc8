/*
 * Converts touch phases to and from their words through one table.
 */
#include "platform/input/Touch.h"

#include <array>

namespace engine {

namespace {
// Indexed by the enum's value, so the order must follow TouchPhase.
constexpr std::array<std::string_view, 5> kPhaseNames{"began", "moved", "stationary", "ended", "canceled"};
}

std::string_view touchPhaseName(TouchPhase phase) { return kPhaseNames[static_cast<size_t>(phase)]; }

std::optional<TouchPhase> touchPhaseFromName(std::string_view name) {
  for (size_t i = 0; i < kPhaseNames.size(); ++i)
    if (kPhaseNames[i] == name) return static_cast<TouchPhase>(i);
  return std::nullopt;
}

}  // namespace engine
