#pragma once

// A haptic-engine facade that is never supported on this platform: nothing reaches the device.
class VibrationUtility2 {
 public:
  static bool isSupportedHapticEngine;

  static void SetupHapticEngine() { isSupportedHapticEngine = false; }
  static bool IsSupportedHapticEngine() { return false; }
  static void PlayHapticEngine(float intensity, float sharpness, float duration);
};
