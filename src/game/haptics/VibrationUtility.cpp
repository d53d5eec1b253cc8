/*
 * Plays fixed-length pulses through the platform vibrator. init fetches the service and stores its
 * address; the named pulses all pass through vibrateForAndroid, which drops the call when no
 * vibrator is stored or the device reports none. VibrationManager calls init when it is created.
 */
#include "game/haptics/VibrationUtility.h"

#include "game/haptics/VibrationUtility2.h"
#include "platform/services/Services.h"

engine::Vibrator* VibrationUtility::vibrator = nullptr;

void VibrationUtility::init() {
  engine::Vibrator& service = engine::services().vibrator();
  service.init();
  vibrator = &service;
  VibrationUtility2::isSupportedHapticEngine = false;
}

void VibrationUtility::vibrateForAndroid(std::int64_t milliseconds) {
  // Never obtained (no vibration queue was created yet): the vibration is silent.
  if (!vibrator) return;
  if (!vibrator->hasVibrator()) return;
  vibrator->vibrate(milliseconds);
}

void VibrationUtility::ShortVibration() { vibrateForAndroid(kShortMilliseconds); }
void VibrationUtility::MiddleVibration() { vibrateForAndroid(kMiddleMilliseconds); }
void VibrationUtility::LongVibration() { vibrateForAndroid(kLongMilliseconds); }
void VibrationUtility::VeryLongVibration() { vibrateForAndroid(kVeryLongMilliseconds); }

void VibrationUtility::PlatformDefaultVibration() { vibrateForAndroid(kPlatformDefaultMilliseconds); }
// Not an empty call: with a vibrator present it plays the default 400 ms pulse.
void VibrationUtility::dummyVibrationCallForAndroidPermission() { PlatformDefaultVibration(); }

void VibrationUtility::vibrateForIos(std::int32_t) {}
