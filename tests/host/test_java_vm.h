#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The process's one Java VM for tests that reach Java through JNI (a process
// can make only one). The first call makes it, on the calling thread (which
// stays attached), with `classPath` (jars separated by ':') as its class path
// and the VM's JNI checks on; later calls return that VM whatever they pass.
// Null when the VM cannot be made.
JavaVM* testJavaVm(const std::string& classPath);

// What the VM's JNI checks print for a JNI call made wrongly (with an
// exception pending, with a stale reference): a test fails when its
// standard error holds this.
inline constexpr std::string_view kJniCheckWarning = "WARNING in native method";

// What the test activity class recorded since the last take (its static
// takeCalls(), comma-separated), or nullopt when the call failed; a pending
// exception is cleared.
std::optional<std::string> takeJavaCalls(JNIEnv* env, jclass activityClass);

// The test activity class calls getPoint(amount) from a new Java thread, as a
// completed purchase would, and waits for it (its static creditFromThread);
// true when getPoint returned normally and no exception is pending.
bool creditFromJavaThread(JNIEnv* env, jclass activityClass, std::int32_t amount);

// Calls the static void method `name` with `descriptor` of the test activity
// class with one argument (or none); false when it cannot be found or threw
// (the exception is cleared).
bool callJavaStatic(JNIEnv* env, jclass activityClass, const char* name, const char* descriptor,
                    jvalue argument = {});

// Calls the static setter `setter` ("(Z)V") of the test activity class.
bool setJavaFlag(JNIEnv* env, jclass activityClass, const char* setter, bool value);
