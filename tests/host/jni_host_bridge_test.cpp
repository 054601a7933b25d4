/*
 * Runs the JNI bridge against a real Java VM and a Java test activity that records the calls it
 * receives. Calls go out through callActivity and askMusic, and takeCalls() reads back what Java
 * saw; credits come in from a Java thread, pass through the MainQueue and reach the handler on
 * drain(). Java state is static, so the fixture resets it before each test. A failed lookup or a
 * throwing method must leave no exception pending, because most JNI functions may not be called
 * while one is.
 */
#include "host/jni/jni_host_bridge.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "host/jni/jni_activity.h"
#include "tests/host/main_queue.h"
#include "tests/host/test_java_vm.h"

namespace {

constexpr const char* kMissingClassName = "com/pocketbrawl/game/AppActivityMissing";

// The class path comes from the build as HOST_TEST_CLASS_PATH; the VM is reached through this one
// function, so the path is the same for each use.
JavaVM* testVm() {
  return testJavaVm(HOST_TEST_CLASS_PATH);
}

// Owns the JNI environment, the activity class and the queue for one test, and hides the raw JNI
// calls behind small helpers.
class JniBridge : public ::testing::Test {
 protected:
  JNIEnv* env = nullptr;
  jclass activityClass = nullptr;
  MainQueue queue;

  void SetUp() override {
    // The VM's JNI checks only print; the test fails on what they print.
    ::testing::internal::CaptureStderr();
    ASSERT_NE(testVm(), nullptr);
    void* raw = nullptr;
    // GetEnv succeeds only on a thread attached to the VM, so this also confirms that the test
    // thread is attached. The environment belongs to this thread and must not be used from
    // another.
    ASSERT_EQ(testVm()->GetEnv(&raw, JNI_VERSION_1_6), JNI_OK);
    env = static_cast<JNIEnv*>(raw);
    activityClass = env->FindClass(std::string(host::kActivityClassName).c_str());
    ASSERT_NE(activityClass, nullptr);
    callStatic("reset", "()V");
  }

  void TearDown() override {
    // The installed bridge is cleared while stderr is still captured, so warnings printed by its
    // release are examined too.
    host::setHostBridge(nullptr);
    // Capture has to end even when SetUp failed early, so this comes before the check for a null
    // environment. The captured text is printed again below, because capturing kept it off the
    // console.
    const std::string printed = ::testing::internal::GetCapturedStderr();
    if (env == nullptr) return;
    if (activityClass) env->DeleteLocalRef(activityClass);
    EXPECT_FALSE(env->ExceptionCheck());
    std::cerr << printed;
    EXPECT_EQ(printed.find(kJniCheckWarning), std::string::npos);
  }

  std::shared_ptr<host::JniHostBridge> makeBridge(const char* className = nullptr) {
    // Without an argument the usual activity class is used. The result is null when the class
    // cannot be found, so tests assert on it before use.
    const std::string name = className ? className : std::string(host::kActivityClassName);
    return host::JniHostBridge::create(testVm(), name, queue.poster());
  }

  // Calls a static method of the Java activity that steers or reports the test.
  void callStatic(const char* name, const char* descriptor, jvalue argument = {}) {
    // A failed assertion leaves only this helper, not the test that called it; the test goes on
    // with the failure recorded.
    ASSERT_TRUE(callJavaStatic(env, activityClass, name, descriptor, argument)) << name;
  }

  void setFlag(const char* setter, bool value) {
    ASSERT_TRUE(setJavaFlag(env, activityClass, setter, value)) << setter;
  }

  void setThrowing(const char* method) {
    jvalue argument{};
    argument.l = env->NewStringUTF(method);
    callStatic("setThrowingMethod", "(Ljava/lang/String;)V", argument);
    // Local references are normally freed when native code returns to Java. The test thread does
    // not return there, so the string is released by hand.
    env->DeleteLocalRef(argument.l);
  }

  // What Java recorded since the last take, comma-separated.
  std::string takeCalls() {
    std::optional<std::string> calls = takeJavaCalls(env, activityClass);
    if (!calls) ADD_FAILURE() << "takeCalls failed";
    return calls.value_or("");
  }

  // A purchase completing on a Java thread; true when getPoint returned normally.
  bool creditFromJavaThread(std::int32_t amount) {
    // The leading :: picks the free function. Without it the name would find this member, which
    // takes a single argument, and the call would not compile.
    return ::creditFromJavaThread(env, activityClass, amount);
  }
};

TEST_F(JniBridge, IsMusicPlayIsAnsweredByJava) {
  const auto bridge = makeBridge();
  ASSERT_NE(bridge, nullptr);
  for (const bool answer : {false, true}) {
    setFlag("setMusicPlay", answer);
    // Starts as the opposite of the expected answer, so a call that leaves the variable unchanged
    // fails the check.
    bool music = !answer;
    askMusic(*bridge, music);
    EXPECT_EQ(music, answer);
  }
  EXPECT_EQ(takeCalls(), "isMusicPlay,isMusicPlay");
}

TEST_F(JniBridge, InstanceCallsReachJava) {
  const auto bridge = makeBridge();
  ASSERT_NE(bridge, nullptr);
  callActivity(*bridge, "exitGame2");
  callActivity(*bridge, "pay7");
  EXPECT_EQ(takeCalls(), "getInstance,exitGame2,getInstance,pay7");
}

TEST_F(JniBridge, MissingMethodsAndClassesChangeNothing) {
  const auto bridge = makeBridge();
  ASSERT_NE(bridge, nullptr);
  callActivity(*bridge, "exitGame3");
  EXPECT_FALSE(env->ExceptionCheck());
  // The name exists but the return type differs, and JNI matches both. A failed lookup raises a
  // Java exception, which the bridge has to clear before it returns an empty result.
  EXPECT_FALSE(bridge->resolveMethod("exitGame2", "()Z"));
  EXPECT_FALSE(bridge->resolveStatic("exitGame2", "()V"));  // an instance method
  EXPECT_FALSE(bridge->resolveStatic("isMusicPlay", "()Ljava/lang/Object;"));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(takeCalls(), "getInstance");  // getInstance runs before the method is resolved

  // A class without exitGame1 and without a native getPoint still serves the rest.
  const auto missing = makeBridge(kMissingClassName);
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(env->ExceptionCheck());
  callActivity(*missing, "exitGame1");
  callActivity(*missing, "exitGame2");
  EXPECT_FALSE(env->ExceptionCheck());
  // The call to exitGame1 leaves no entry, while exitGame2 still arrives. One missing method does
  // not disable the rest of the class.
  EXPECT_EQ(takeCalls(), "missing.exitGame2");

  EXPECT_EQ(makeBridge("com/pocketbrawl/game/NoSuchActivity"), nullptr);
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniBridge, NullOrForeignInstanceIsNotCalled) {
  const auto bridge = makeBridge();
  ASSERT_NE(bridge, nullptr);
  setFlag("setInstanceNull", true);
  callActivity(*bridge, "exitGame2");
  setFlag("setInstanceNull", false);
  // The instance is now an object that is not the activity. Calling an activity method on it would
  // be invalid in JNI, so the record must show both getInstance calls but no pay1.
  setFlag("setInstanceForeign", true);
  callActivity(*bridge, "pay1");
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(takeCalls(), "getInstance,getInstance");
}

TEST_F(JniBridge, CallsThatThrowLeaveNoExceptionPending) {
  const auto bridge = makeBridge();
  ASSERT_NE(bridge, nullptr);
  setThrowing("pay7");
  callActivity(*bridge, "pay7");
  EXPECT_FALSE(env->ExceptionCheck());

  setThrowing("isMusicPlay");
  // Starting from true separates two outcomes: an operation that cannot be resolved leaves the
  // value alone, while one that resolves and then throws turns it to false.
  bool music = true;
  askMusic(*bridge, music);
  EXPECT_FALSE(music);  // a call that throws answers false
  EXPECT_FALSE(env->ExceptionCheck());

  setThrowing("getInstance");
  const auto getInstance = bridge->resolveStatic("getInstance", "()Ljava/lang/Object;");
  ASSERT_TRUE(getInstance);
  EXPECT_TRUE(bridge->callObject(*getInstance).isNull());
  EXPECT_FALSE(env->ExceptionCheck());

  setThrowing("");
  // Discards what the throwing calls recorded, so the final check covers just the ordinary call
  // after them.
  takeCalls();
  callActivity(*bridge, "exitGame2");
  EXPECT_EQ(takeCalls(), "getInstance,exitGame2");
}

TEST_F(JniBridge, WorksFromAThreadTheVmHasNotSeen) {
  const auto bridge = makeBridge();
  ASSERT_NE(bridge, nullptr);
  host::HostObject kept;
  // This thread was not created by Java, so it has no JNI environment until it is attached to the
  // VM. The object it stores in kept is read only after join(), so the two threads do not touch it
  // at once.
  std::thread native([&] {
    callActivity(*bridge, "pay2");
    const auto getInstance = bridge->resolveStatic("getInstance", "()Ljava/lang/Object;");
    if (getInstance) kept = bridge->callObject(*getInstance);
  });
  native.join();

  // An object fetched on that thread is usable, and released, on this one.
  const auto pay3 = bridge->resolveMethod("pay3", "()V");
  // JNI local references are valid only on the thread that made them. The object must therefore be
  // held in a form that survives the end of the other thread.
  ASSERT_TRUE(pay3 && !kept.isNull());
  bridge->callVoid(kept, *pay3);
  // Assigning an empty object releases the reference here, on a different thread from the one that
  // fetched it and while the bridge still exists.
  kept = {};
  EXPECT_EQ(takeCalls(), "getInstance,pay2,getInstance,pay3");
}

TEST_F(JniBridge, GetPointFromAJavaThreadArrivesOnTheMainThread) {
  const auto bridge = makeBridge();
  ASSERT_NE(bridge, nullptr);
  std::vector<std::int32_t> received;
  std::vector<std::thread::id> threads;
  bridge->setPointHandler([&](std::int32_t amount) {
    received.push_back(amount);
    threads.push_back(std::this_thread::get_id());
  });

  // Java sees getPoint return normally even for a negative amount, and before any handler has run.
  EXPECT_TRUE(creditFromJavaThread(500));
  EXPECT_TRUE(creditFromJavaThread(-30));
  EXPECT_TRUE(received.empty());
  ASSERT_EQ(queue.postingThreads().size(), 2u);
  EXPECT_NE(queue.postingThreads()[0], std::this_thread::get_id());

  queue.drain();
  EXPECT_EQ(received, (std::vector<std::int32_t>{500, -30}));
  EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST_F(JniBridge, LoadingTheLibraryPreparesTheBridgeTheAppInstalls) {
  // The library's load hook must return the JNI version it needs. It also binds the native
  // getPoint, so Java can call it before the app has installed a bridge.
  ASSERT_EQ(host::onJniLoad(testVm()), JNI_VERSION_1_6);
  // Bound already, with no bridge yet: the credit is dropped, Java sees no error.
  EXPECT_TRUE(creditFromJavaThread(10));
  EXPECT_TRUE(queue.postingThreads().empty());

  // Installing also makes this the current bridge, which the next checks read through
  // hostBridge(). TearDown clears it, so it does not carry over into another test.
  const auto installed = host::installJniHostBridge(queue.poster());
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(host::hostBridge(), installed);
  std::vector<std::int32_t> received;
  host::hostBridge()->setPointHandler([&](std::int32_t amount) { received.push_back(amount); });
  EXPECT_TRUE(creditFromJavaThread(300));
  queue.drain();
  EXPECT_EQ(received, std::vector<std::int32_t>{300});

  callActivity(*host::hostBridge(), "exitGame1");
  EXPECT_EQ(takeCalls(), "getInstance,exitGame1");
}

}  // namespace
