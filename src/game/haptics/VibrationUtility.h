#pragma once
#include <cstdint>

namespace engine {
class Vibrator;
}

// Fixed-length device vibrations. The lookup of Android's vibrator service (the player
// activity class, its static "currentActivity", getSystemService("vibrator")) is done by the
// engine's vibrator service; this class keeps what that lookup obtained.
class VibrationUtility {
 public:
  // The vibrator obtained by the last init(); empty until then. It is the platform service in
  // use at that moment, which outlives every scene.
  static engine::Vibrator* vibrator;

  static constexpr std::int64_t kShortMilliseconds = 60;
  static constexpr std::int64_t kMiddleMilliseconds = 150;
  static constexpr std::int64_t kLongMilliseconds = 360;
  static constexpr std::int64_t kVeryLongMilliseconds = 720;
  // The platform's own default pulse, used where the game asks for "a vibration" of no length.
  static constexpr std::int64_t kPlatformDefaultMilliseconds = 400;

  static void init();
  static void vibrateForAndroid(std::int64_t milliseconds);

  static void ShortVibration();
  static void MiddleVibration();
  static void LongVibration();
  static void VeryLongVibration();

  static void PlatformDefaultVibration();
  static void dummyVibrationCallForAndroidPermission();
  static void vibrateForIos(std::int32_t count);
};
