#pragma once
#include <cstdint>

namespace engine {

// The device's vibration motor.
class Vibrator {
 public:
  virtual ~Vibrator() = default;
  // Obtains the device's vibrator; called again whenever a new owner wants it.
  virtual void init() = 0;
  // Whether the device reports vibration support.
  virtual bool hasVibrator() = 0;
  virtual void vibrate(std::int64_t milliseconds) = 0;
};

}  // namespace engine
