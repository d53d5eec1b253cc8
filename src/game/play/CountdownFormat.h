#pragma once
#include <string>

namespace game {

// The countdown as the heads-up display shows it: the remaining time split into whole seconds
// and milliseconds (both truncated towards zero, in single precision), formatted as a duration
// with the pattern "ss\:ff" — the seconds component as two digits, a colon, and two digits of
// hundredths. A negative time shows its magnitude: 29.5 -> "29:50", -2.5 -> "02:50".
std::string formatCountdown(float countdownSeconds);

}  // namespace game
