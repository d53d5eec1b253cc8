/*
 * Finds the vibrator by going from a Java class to its activity and on to the system service, then
 * keeps global references so later calls need no lookup. init() drops the earlier result, opens a
 * local reference frame and runs lookUp(), whose partial result is released on failure. vibrate()
 * then calls the cached method; a Java exception there is cleared, logged and ends the connection
 * until the next init(). A null vibrator_ marks the unconnected state throughout.
 */
#include "platform/services/jni/JniVibrator.h"

#include <utility>

namespace engine {

namespace {

// Clears the pending Java exception and returns its toString(), or "" when there was none.
std::string takeException(JNIEnv* env) {
  // The exception is cleared first because JNI forbids calls such as FindClass while one is
  // pending; the local reference still keeps the thrown object usable for toString(). If
  // toString() itself throws, the placeholder text is returned.
  jthrowable thrown = env->ExceptionOccurred();
  if (!thrown) return {};
  env->ExceptionClear();
  std::string text = "a Java exception";
  jclass objectClass = env->FindClass("java/lang/Object");
  jmethodID toString = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
  if (toString) {
    auto message = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (message) {
      if (const char* chars = env->GetStringUTFChars(message, nullptr)) {
        text = chars;
        env->ReleaseStringUTFChars(message, chars);
      }
    }
  } else {
    env->ExceptionClear();
  }
  return text;
}

// " (exception text)" when a Java exception was pending, else "".
std::string because(JNIEnv* env) {
  std::string text = takeException(env);
  return text.empty() ? text : " (" + text + ")";
}

}  // namespace

JniVibrator::JniVibrator(JavaVM& vm, JniVibratorSettings settings, ServiceLog log)
    : vm_(vm), settings_(std::move(settings)), log_(std::move(log)) {}

JniVibrator::~JniVibrator() {
  if (JNIEnv* e = env()) release(e);
}

JNIEnv* JniVibrator::env() {
  JNIEnv* e = nullptr;
  jint rc = vm_.GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
  if (rc == JNI_EDETACHED) {
#if defined(__ANDROID__)
    rc = vm_.AttachCurrentThread(&e, nullptr);
#else
    rc = vm_.AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
#endif
  }
  return rc == JNI_OK ? e : nullptr;
}

// Also runs on a half-finished lookup, so each reference is tested alone and then nulled; a second
// call finds nothing to delete.
void JniVibrator::release(JNIEnv* e) {
  if (vibrator_) e->DeleteGlobalRef(vibrator_);
  if (activity_) e->DeleteGlobalRef(activity_);
  if (activityClass_) e->DeleteGlobalRef(activityClass_);
  vibrator_ = activity_ = nullptr;
  activityClass_ = nullptr;
  vibrate_ = nullptr;
  motor_ = false;
}

void JniVibrator::warn(std::string_view what) {
  if (log_) log_(LogLevel::Warning, std::string("vibrator: ") + std::string(what) + "; vibration is off");
}

void JniVibrator::init() {
  JNIEnv* e = env();
  if (!e) {
    warn("no JNI environment for this thread");
    return;
  }
  release(e);
  if (e->PushLocalFrame(16) != JNI_OK) {
    warn("out of JNI local references" + because(e));
    return;
  }
  // Releasing here lets lookUp() return at any step without its own cleanup. The pop then frees
  // the local references, while global ones outlive it.
  if (!lookUp(e)) release(e);
  e->PopLocalFrame(nullptr);
}

// One warning for the first step that fails; every local reference dies with the caller's frame.
bool JniVibrator::lookUp(JNIEnv* e) {
  const std::string& className = settings_.activityClass;
  jclass activityClass = e->FindClass(className.c_str());
  if (!activityClass) {
    warn("activity class " + className + " not found" + because(e));
    return false;
  }
  jfieldID field = e->GetStaticFieldID(activityClass, "currentActivity", settings_.activityFieldType.c_str());
  if (!field) {
    warn(className + " has no static field currentActivity of type " + settings_.activityFieldType + because(e));
    return false;
  }
  jobject activity = e->GetStaticObjectField(activityClass, field);
  if (!activity) {
    warn(className + ".currentActivity is null" + because(e));
    return false;
  }
  jmethodID getSystemService =
      e->GetMethodID(e->GetObjectClass(activity), "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
  if (!getSystemService) {
    warn("the current activity has no getSystemService(String)" + because(e));
    return false;
  }
  jstring serviceName = e->NewStringUTF("vibrator");
  if (!serviceName) {
    warn("cannot make the service name" + because(e));
    return false;
  }
  jobject vibrator = e->CallObjectMethod(activity, getSystemService, serviceName);
  // A null result can mean a thrown exception or simply no such service, so the exception is
  // tested first.
  if (e->ExceptionCheck()) {
    warn("getSystemService(\"vibrator\") failed" + because(e));
    return false;
  }
  if (!vibrator) {
    warn("the device has no vibrator service");
    return false;
  }
  jclass vibratorClass = e->GetObjectClass(vibrator);
  jmethodID vibrate = e->GetMethodID(vibratorClass, "vibrate", "(J)V");
  if (!vibrate) {
    warn("the vibrator service has no vibrate(long)" + because(e));
    return false;
  }
  // Android answers hasVibrator(); a service without it is taken to have a motor.
  motor_ = true;
  if (jmethodID hasVibrator = e->GetMethodID(vibratorClass, "hasVibrator", "()Z")) {
    const jboolean answer = e->CallBooleanMethod(vibrator, hasVibrator);
    if (e->ExceptionCheck()) takeException(e);
    else motor_ = answer == JNI_TRUE;
  } else {
    // The failed method search left an exception pending, which must be cleared before the
    // NewGlobalRef calls below; its text is not logged.
    takeException(e);
  }
  activityClass_ = static_cast<jclass>(e->NewGlobalRef(activityClass));
  activity_ = e->NewGlobalRef(activity);
  vibrator_ = e->NewGlobalRef(vibrator);
  if (!activityClass_ || !activity_ || !vibrator_) {
    warn("out of JNI global references" + because(e));
    return false;
  }
  // A method ID is not a reference; it stays valid while its class is loaded, which the global
  // reference to the vibrator ensures.
  vibrate_ = vibrate;
  return true;
}

bool JniVibrator::hasVibrator() { return vibrator_ && motor_; }

void JniVibrator::vibrate(std::int64_t milliseconds) {
  if (!vibrator_) return;
  JNIEnv* e = env();
  if (!e) return;
  e->CallVoidMethod(vibrator_, vibrate_, static_cast<jlong>(milliseconds));
  // because() clears the exception while the message is built, before release() drops the
  // references. From then on vibrator_ is null and calls return early, so a failing service warns
  // once rather than on each call.
  if (e->ExceptionCheck()) {
    warn("vibrate(" + std::to_string(milliseconds) + ") failed" + because(e));
    release(e);
  }
}

}  // namespace engine
