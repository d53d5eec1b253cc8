/*
 * Checks the static vibration functions against a recorder that logs the calls reaching the
 * vibrator. The patterns go through a shared static pointer that init() fills, so a test that
 * expects pulses installs the recorder first and then calls init(). Without support on the device,
 * or without a pointer, the same functions must do nothing and not fail.
 */
#include "game/haptics/VibrationUtility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/haptics/VibrationUtility2.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/Services.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VibrationUtilityTest : public ::testing::Test {
 protected:
  // Runs after the test body, when its local recorder is already destroyed. Without the reset the
  // static pointer would dangle into the next test.
  void TearDown() override { VibrationUtility::vibrator = nullptr; }
};

TEST_F(VibrationUtilityTest, EachPatternVibratesForItsFixedLength) {
  engine::ServiceRecorder recorder;
  engine::ScopedServices scoped(recorder);
  VibrationUtility::init();
  VibrationUtility::ShortVibration();
  VibrationUtility::MiddleVibration();
  VibrationUtility::LongVibration();
  VibrationUtility::VeryLongVibration();
  EXPECT_THAT(recorder.vibrations(), ElementsAre(60, 150, 360, 720));
  EXPECT_EQ(recorder.lines("vibrator").front(), "vibrator init");
}

TEST_F(VibrationUtilityTest, ADeviceWithoutVibrationSupportStaysStill) {
  engine::ServiceRecorder recorder({.hasVibrator = false});
  engine::ScopedServices scoped(recorder);
  VibrationUtility::init();
  VibrationUtility::MiddleVibration();
  VibrationUtility::PlatformDefaultVibration();
  EXPECT_THAT(recorder.vibrations(), IsEmpty());
  // Support is asked for on each vibration, not once in init(): two attempts give two false
  // answers.
  EXPECT_THAT(recorder.lines("vibrator"),
              ElementsAre("vibrator init", "vibrator hasVibrator false", "vibrator hasVibrator false"));
}

TEST_F(VibrationUtilityTest, AVibratorNeverObtainedMakesVibrationsSilent) {
  engine::ServiceRecorder recorder;
  engine::ScopedServices scoped(recorder);
  // Set to null here so that the result does not depend on which test ran before.
  VibrationUtility::vibrator = nullptr;
  VibrationUtility::ShortVibration();
  VibrationUtility::VeryLongVibration();
  EXPECT_THAT(recorder.calls(), IsEmpty());
}

TEST_F(VibrationUtilityTest, IphoneVibrationAndTheHapticEngineReachNothing) {
  engine::ServiceRecorder recorder;
  engine::ScopedServices scoped(recorder);
  VibrationUtility::init();
  // Drops what init() logged, so the empty check at the end covers just the calls below.
  recorder.clear();
  VibrationUtility::vibrateForIos(3);
  // Starts from true, so that the false expected below can only come from the setup call.
  VibrationUtility2::isSupportedHapticEngine = true;
  VibrationUtility2::SetupHapticEngine();
  EXPECT_FALSE(VibrationUtility2::isSupportedHapticEngine);
  EXPECT_FALSE(VibrationUtility2::IsSupportedHapticEngine());
  VibrationUtility2::PlayHapticEngine(1.0f, 1.0f, 0.5f);
  EXPECT_THAT(recorder.calls(), IsEmpty());
}

TEST_F(VibrationUtilityTest, InitTurnsTheHapticEngineOff) {
  engine::ServiceRecorder recorder;
  engine::ScopedServices scoped(recorder);
  VibrationUtility2::isSupportedHapticEngine = true;
  VibrationUtility::init();
  EXPECT_FALSE(VibrationUtility2::isSupportedHapticEngine);
}

}  // namespace
