#include "game/play/CountdownFormat.h"

#include <cstdint>
#include <cstdlib>

#include "platform/math/FloatToInt.h"

namespace game {

std::string formatCountdown(float countdownSeconds) {
  const std::int32_t wholeSeconds = engine::truncateToInt(countdownSeconds);
  // Kept in float on purpose: 9.99 must give 990 milliseconds, as on the device.
  const float scaled = countdownSeconds * 1000.0f - static_cast<float>(wholeSeconds) * 1000.0f;
  const std::int32_t milliseconds = engine::truncateToInt(scaled);

  // A duration's components: seconds within the minute, then hundredths; its sign is not shown.
  const std::int64_t total = static_cast<std::int64_t>(wholeSeconds) * 1000 + milliseconds;
  const std::int64_t magnitude = total < 0 ? -total : total;
  const int seconds = static_cast<int>((magnitude / 1000) % 60);
  const int hundredths = static_cast<int>((magnitude % 1000) / 10);

  std::string text(5, '0');
  text[0] = static_cast<char>('0' + seconds / 10);
  text[1] = static_cast<char>('0' + seconds % 10);
  text[2] = ':';
  text[3] = static_cast<char>('0' + hundredths / 10);
  text[4] = static_cast<char>('0' + hundredths % 10);
  return text;
}

}  // namespace game
