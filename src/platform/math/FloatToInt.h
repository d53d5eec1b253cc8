#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

// Float to 32-bit integer the way a managed scripting runtime converts it: truncation towards
// zero, and the integer minimum for NaN or values out of range (never undefined behaviour,
// whatever the float holds).
inline std::int32_t truncateToInt(float value) {
  if (!(value > -2147483649.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace engine
