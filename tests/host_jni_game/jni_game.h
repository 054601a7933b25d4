#pragma once

#include <gtest/gtest.h>
#include <jni.h>
#include <rapidjson/document.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/runner_options.h"
#include "host/jni/jni_activity.h"
#include "host/jni/jni_host_bridge.h"
#include "tests/host/test_java_vm.h"
#include "tests/scenarios/scenario.h"

// A test that plays the real game through the JNI bridge, against the plain
// Java activity (and its variants) in the process's VM. It steers and reads
// the Java side through AppActivity's static methods; a test fails when a
// Java exception is left pending or the VM's JNI checks complain.
class JniGame : public ::testing::Test {
 protected:
  JNIEnv* env = nullptr;
  jclass activityClass = nullptr;

  void SetUp() override {
    ::testing::internal::CaptureStderr();
    vm_ = testJavaVm(GAME_TEST_CLASS_PATH);
    ASSERT_NE(vm_, nullptr);
    void* raw = nullptr;
    ASSERT_EQ(vm_->GetEnv(&raw, JNI_VERSION_1_6), JNI_OK);
    env = static_cast<JNIEnv*>(raw);
    activityClass = env->FindClass(std::string(host::kActivityClassName).c_str());
    ASSERT_NE(activityClass, nullptr);
    callStatic("reset", "()V");
    // What System.loadLibrary does on the phone, before the app starts.
    ASSERT_EQ(host::onJniLoad(vm_), JNI_VERSION_1_6);
  }

  void TearDown() override {
    const std::string printed = ::testing::internal::GetCapturedStderr();
    std::cerr << printed;
    EXPECT_EQ(printed.find(kJniCheckWarning), std::string::npos);
    if (env == nullptr) return;
    EXPECT_FALSE(env->ExceptionCheck());
    if (activityClass) env->DeleteLocalRef(activityClass);
  }

  // A run whose host is the one the phone build installs: the bridge made
  // from what the library's load step kept, on the director's queue.
  static runner::RunnerOptions phoneHost() {
    runner::RunnerOptions options;
    options.hostFactory = [](host::HostBridge::Poster poster) {
      return std::shared_ptr<host::HostBridge>(host::installJniHostBridge(std::move(poster)));
    };
    return options;
  }

  // A run whose host is the Java class `className` (slashes).
  runner::RunnerOptions hostOfClass(std::string className) const {
    runner::RunnerOptions options;
    options.hostFactory = [vm = vm_, className](host::HostBridge::Poster poster) {
      return std::shared_ptr<host::HostBridge>(
          host::JniHostBridge::create(vm, className, std::move(poster)));
    };
    return options;
  }

  // Calls a static method of the Java activity that steers the test.
  void callStatic(const char* name, const char* descriptor, jvalue argument = {}) {
    ASSERT_TRUE(callJavaStatic(env, activityClass, name, descriptor, argument)) << name;
  }

  void setFlag(const char* setter, bool value) {
    ASSERT_TRUE(setJavaFlag(env, activityClass, setter, value)) << setter;
  }

  // What Java recorded since the last take, comma-separated.
  std::string takeCalls() {
    std::optional<std::string> calls = takeJavaCalls(env, activityClass);
    if (!calls) ADD_FAILURE() << "takeCalls failed";
    return calls.value_or("");
  }

  // Java calls getPoint(amount) on the activity from a new Java thread, as a
  // completed purchase would, and waits for that thread; true when getPoint
  // returned normally.
  bool creditFromJavaThread(std::int32_t amount) {
    return ::creditFromJavaThread(env, activityClass, amount);
  }

 private:
  JavaVM* vm_ = nullptr;
};

// Every audio call of the run, one line each: "music music/yinyue.mp3 loop",
// "effect music/sound/button.wav", "stopMusic".
inline std::vector<std::string> soundsOf(const rapidjson::Document& state) {
  std::vector<std::string> sounds;
  for (const rapidjson::Value& s : state["sounds"].GetArray()) {
    std::string line = s["call"].GetString();
    if (s.HasMember("file")) line += std::string(" ") + s["file"].GetString();
    if (s.HasMember("loop") && s["loop"].GetBool()) line += " loop";
    sounds.push_back(line);
  }
  return sounds;
}

inline const std::string kTitleMusic = "music music/yinyue.mp3 loop";
