/*
 * Defines the support flag, initially false, and a playback call that ignores its arguments.
 */
#include "game/haptics/VibrationUtility2.h"

bool VibrationUtility2::isSupportedHapticEngine = false;

void VibrationUtility2::PlayHapticEngine(float, float, float) {}
