/*
 * Runs JniVibrator against a real Java VM and Java test classes, and is compiled only when both
 * macros are defined. Each test names an activity class, calls init to look up its vibrator and
 * then sends lengths with vibrate. What reached Java is read back through takeJavaDurations, and
 * log lines are gathered in the fixture. Failed lookups and refused calls must give one warning
 * and then silence.
 */
#if defined(BR_HAVE_JNI) && defined(BR_JNI_TEST_CLASSES)
#include "platform/services/jni/JniVibrator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/TestJvm.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// JNI class names use slashes, and a $ before the name of a nested class.
constexpr const char* kActivity = "com/velmora/bumperrush/PlayerActivity";

class JniVibratorTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so make can dereference vm_. The
  // last call throws away lengths recorded earlier.
  void SetUp() override {
    std::string error;
    vm_ = test::testJvm(&error);
    ASSERT_NE(vm_, nullptr) << error;
    test::takeJavaDurations();
  }

  // The log callback holds this fixture, so the vibrator must not outlive it. Lines are copied
  // into strings because a string_view does not own its text.
  JniVibrator make(const std::string& activityClass) {
    return JniVibrator(*vm_, {.activityClass = activityClass}, [this](LogLevel level, std::string_view line) {
      (level == LogLevel::Warning ? warnings_ : infos_).emplace_back(line);
    });
  }

  JavaVM* vm_ = nullptr;
  std::vector<std::string> warnings_;
  std::vector<std::string> infos_;
};

TEST_F(JniVibratorTest, FindsTheActivityVibratorAndSendsEachLength) {
  JniVibrator vibrator = make(kActivity);
  vibrator.init();
  EXPECT_TRUE(vibrator.hasVibrator());
  for (std::int64_t ms : {60, 150, 360, 720}) vibrator.vibrate(ms);
  EXPECT_THAT(test::takeJavaDurations(), ElementsAre(60, 150, 360, 720));
  EXPECT_THAT(warnings_, IsEmpty());
}

TEST_F(JniVibratorTest, InitAgainLooksUpAfreshWithoutDoubling) {
  JniVibrator vibrator = make(kActivity);
  vibrator.init();
  vibrator.vibrate(60);
  vibrator.init();
  vibrator.vibrate(150);
  // A doubled connection would show up as a second 150.
  EXPECT_THAT(test::takeJavaDurations(), ElementsAre(60, 150));
  EXPECT_THAT(warnings_, IsEmpty());
}

TEST_F(JniVibratorTest, IsSilentBeforeInit) {
  JniVibrator vibrator = make(kActivity);
  EXPECT_FALSE(vibrator.hasVibrator());
  // Calling too early is allowed and does nothing; it does not count as a failure worth a warning.
  vibrator.vibrate(60);
  EXPECT_THAT(test::takeJavaDurations(), IsEmpty());
  EXPECT_THAT(warnings_, IsEmpty());
}

TEST_F(JniVibratorTest, DeviceWithoutMotorIsConnectedButReportsNoVibrator) {
  JniVibrator vibrator = make("com/velmora/bumperrush/LookupCases$NoMotor");
  vibrator.init();
  // A finished lookup and a present motor are separate answers: here the first is true and the
  // second is not.
  EXPECT_TRUE(vibrator.connected());
  EXPECT_FALSE(vibrator.hasVibrator());
  EXPECT_THAT(warnings_, IsEmpty());
}

TEST_F(JniVibratorTest, RefusedVibrationWarnsOnceThenStaysSilent) {
  JniVibrator vibrator = make("com/velmora/bumperrush/LookupCases$VibrateRefused");
  vibrator.init();
  // The lookup itself succeeds; the refusal shows only when vibrate is called.
  ASSERT_TRUE(vibrator.hasVibrator());
  for (std::int64_t ms : {60, 150, 360}) vibrator.vibrate(ms);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_THAT(warnings_[0], HasSubstr("Requires VIBRATE permission"));
  EXPECT_FALSE(vibrator.hasVibrator());
  // The Java exception must be cleared, since most JNI calls are not allowed while one is pending.
  EXPECT_FALSE(test::testEnv()->ExceptionCheck());
}

struct BrokenLookup {
  const char* label;
  const char* activityClass;
  const char* warning;  // part of the one warning expected
};

// GoogleTest finds this by argument type and prints the label instead of the struct's raw bytes.
void PrintTo(const BrokenLookup& c, std::ostream* os) { *os << c.label; }

class JniVibratorBrokenLookupTest : public JniVibratorTest, public ::testing::WithParamInterface<BrokenLookup> {};

// Four calls follow the failed lookup, yet one warning in total is allowed.
TEST_P(JniVibratorBrokenLookupTest, WarnsOnceAndVibratesSilently) {
  const BrokenLookup& c = GetParam();
  JniVibrator vibrator = make(c.activityClass);
  vibrator.init();
  for (std::int64_t ms : {60, 150, 360, 720}) vibrator.vibrate(ms);
  EXPECT_FALSE(vibrator.hasVibrator());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_THAT(warnings_[0], HasSubstr(c.warning));
  EXPECT_THAT(warnings_[0], HasSubstr("vibration is off"));
  EXPECT_THAT(test::takeJavaDurations(), IsEmpty());
  EXPECT_FALSE(test::testEnv()->ExceptionCheck());
}

// Each row breaks the lookup at a different point, from the class to the service call. A field of
// another type gives the same warning as a missing one, because JNI looks up fields by name and
// type together. The labels become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JniVibratorBrokenLookupTest,
    ::testing::Values(
        BrokenLookup{"MissingClass", "com/velmora/bumperrush/NoSuchActivity",
                     "activity class com/velmora/bumperrush/NoSuchActivity not found"},
        BrokenLookup{"MissingField", "com/velmora/bumperrush/LookupCases$NoField", "no static field currentActivity"},
        BrokenLookup{"FieldOfOtherType", "com/velmora/bumperrush/LookupCases$FieldOfOtherType",
                     "no static field currentActivity"},
        BrokenLookup{"NoActivityYet", "com/velmora/bumperrush/LookupCases$NoActivityYet", "currentActivity is null"},
        BrokenLookup{"MissingService", "com/velmora/bumperrush/LookupCases$NoService", "no vibrator service"},
        BrokenLookup{"ServiceOfOtherKind", "com/velmora/bumperrush/LookupCases$ServiceOfOtherKind", "has no vibrate(long)"},
        BrokenLookup{"ServiceThrows", "com/velmora/bumperrush/LookupCases$ServiceThrows", "no access to vibrator"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine
#endif
