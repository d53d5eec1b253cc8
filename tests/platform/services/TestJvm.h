#pragma once
#if defined(BR_HAVE_JNI) && defined(BR_JNI_TEST_CLASSES)
#include <jni.h>

#include <string>
#include <vector>

namespace engine::test {

// The process's one JVM (a process can create only one), started on first use with the JNI test
// classes on its class path. Null when it cannot start; `error` then says why.
JavaVM* testJvm(std::string* error);

JNIEnv* testEnv();

// Durations FakeVibrator recorded since the last call, read on the Java side.
std::vector<long long> takeJavaDurations();

}  // namespace engine::test
#endif
