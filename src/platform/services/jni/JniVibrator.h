#pragma once
#include <jni.h>

#include <string>

#include "platform/services/ServiceLog.h"
#include "platform/services/Vibrator.h"

namespace engine {

struct JniVibratorSettings {
  // JNI name of the app's activity class, e.g. "com/velmora/bumperrush/PlayerActivity".
  std::string activityClass;
  // Type of its static "currentActivity" field.
  std::string activityFieldType = "Landroid/app/Activity;";
};

// Android's vibrator system service reached over JNI: the activity class's static
// "currentActivity", its getSystemService("vibrator"), then vibrate(long milliseconds).
// A failed lookup is reported once and leaves the vibrator silent; nothing here throws or aborts.
// Main thread only.
class JniVibrator final : public Vibrator {
 public:
  JniVibrator(JavaVM& vm, JniVibratorSettings settings, ServiceLog log = engineServiceLog());
  ~JniVibrator() override;
  JniVibrator(const JniVibrator&) = delete;
  JniVibrator& operator=(const JniVibrator&) = delete;

  // Looks the service up again, dropping what an earlier lookup found.
  void init() override;
  // True once the service was found and, where it can tell, reports a motor.
  bool hasVibrator() override;
  void vibrate(std::int64_t milliseconds) override;

  bool connected() const { return vibrator_ != nullptr; }

 private:
  JNIEnv* env();
  void release(JNIEnv* env);
  bool lookUp(JNIEnv* env);
  void warn(std::string_view what);

  JavaVM& vm_;
  JniVibratorSettings settings_;
  ServiceLog log_;
  jclass activityClass_ = nullptr;  // global references, kept for the life of the lookup
  jobject activity_ = nullptr;
  jobject vibrator_ = nullptr;
  jmethodID vibrate_ = nullptr;
  bool motor_ = false;
};

}  // namespace engine
