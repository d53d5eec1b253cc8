#include "platform/services/TestJvm.h"

#include "Sanitizers.h"
#if defined(BR_HAVE_JNI) && defined(BR_JNI_TEST_CLASSES)
#include <dlfcn.h>
#if BR_TESTS_UNDER_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::test {

namespace {
using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

struct Started {
  JavaVM* vm = nullptr;
  std::string error;
};

Started start() {
  Started s;
  void* lib = dlopen(BR_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    s.error = std::string("cannot load ") + BR_JVM_LIBRARY + ": " + dlerror();
    return s;
  }
  auto create = reinterpret_cast<CreateJavaVm>(dlsym(lib, "JNI_CreateJavaVM"));
  if (!create) {
    s.error = "libjvm has no JNI_CreateJavaVM";
    return s;
  }
  std::string classPath = std::string("-Djava.class.path=") + BR_JNI_TEST_CLASSES;
  // -Xcheck:jni makes the JVM abort on JNI misuse (a call with an exception pending, a bad
  // reference), so the vibrator's JNI discipline is checked too. -Xrs leaves the test runner's
  // signal handling alone.
  JavaVMOption options[] = {
      {classPath.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(std::size(options));
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* env = nullptr;
#if BR_TESTS_UNDER_ASAN
  // LeakSanitizer's exit-time scan cannot stop the JVM's threads and aborts the process, so the
  // leak check runs now, over everything before the JVM, and not again at exit.
  __lsan_do_leak_check();
#endif
  const jint rc = create(&s.vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) {
    s.vm = nullptr;
    s.error = "JNI_CreateJavaVM failed with " + std::to_string(rc);
  }
  return s;
}
}  // namespace

JavaVM* testJvm(std::string* error) {
  static const Started started = start();
  if (error) *error = started.error;
  return started.vm;
}

JNIEnv* testEnv() {
  JavaVM* vm = testJvm(nullptr);
  JNIEnv* env = nullptr;
  if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return nullptr;
  return env;
}

std::vector<long long> takeJavaDurations() {
  std::vector<long long> out;
  JNIEnv* env = testEnv();
  if (!env) return out;
  jclass cls = env->FindClass("com/velmora/bumperrush/FakeVibrator");
  if (!cls) return out;
  jmethodID take = env->GetStaticMethodID(cls, "takeDurations", "()[J");
  auto array = static_cast<jlongArray>(env->CallStaticObjectMethod(cls, take));
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    return out;
  }
  if (!array) return out;
  const jsize n = env->GetArrayLength(array);
  out.resize(static_cast<std::size_t>(n));
  std::vector<jlong> raw(static_cast<std::size_t>(n));
  env->GetLongArrayRegion(array, 0, n, raw.data());
  for (jsize i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = raw[static_cast<std::size_t>(i)];
  env->DeleteLocalRef(array);
  env->DeleteLocalRef(cls);
  return out;
}

}  // namespace engine::test
#endif
