#include "tests/host/test_java_vm.h"

#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
// The VM keeps its own allocations to the end of the process and never
// frees them; the leak checker would count them as leaks of the test.
extern "C" const char* __lsan_default_suppressions() {
  // The class path is a jar: the VM's inflaters (libzip over zlib) live as long.
  return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\n";
}
#endif

JavaVM* testJavaVm(const std::string& classPath) {
  static JavaVM* vm = [&classPath] {
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // -Xcheck:jni makes the VM complain about any JNI call made with an
    // exception pending or with a stale reference. It prints through the
    // VM's own output, which is standard output unless told otherwise; on
    // standard error a test can catch it.
    JavaVMOption options[] = {{classPathOption.data(), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-XX:+DisplayVMOutputToStderr"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* made = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&made, &env, &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
    return made;
  }();
  return vm;
}

std::optional<std::string> takeJavaCalls(JNIEnv* env, jclass activityClass) {
  const jmethodID id = env->GetStaticMethodID(activityClass, "takeCalls", "()Ljava/lang/String;");
  const auto text =
      id == nullptr
          ? nullptr
          : static_cast<jstring>(env->CallStaticObjectMethodA(activityClass, id, nullptr));
  if (env->ExceptionCheck() || text == nullptr) {
    env->ExceptionClear();
    return std::nullopt;
  }
  const char* chars = env->GetStringUTFChars(text, nullptr);
  std::string calls(chars);
  env->ReleaseStringUTFChars(text, chars);
  env->DeleteLocalRef(text);
  return calls;
}

bool creditFromJavaThread(JNIEnv* env, jclass activityClass, std::int32_t amount) {
  const jmethodID id = env->GetStaticMethodID(activityClass, "creditFromThread", "(I)Z");
  if (id == nullptr) {
    env->ExceptionClear();
    return false;
  }
  jvalue argument{};
  argument.i = amount;
  const jboolean returned = env->CallStaticBooleanMethodA(activityClass, id, &argument);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return false;
  }
  return returned == JNI_TRUE;
}

bool callJavaStatic(JNIEnv* env, jclass activityClass, const char* name, const char* descriptor,
                    jvalue argument) {
  const jmethodID id = env->GetStaticMethodID(activityClass, name, descriptor);
  if (id != nullptr) env->CallStaticVoidMethodA(activityClass, id, &argument);
  if (id == nullptr || env->ExceptionCheck()) {
    env->ExceptionClear();
    return false;
  }
  return true;
}

bool setJavaFlag(JNIEnv* env, jclass activityClass, const char* setter, bool value) {
  jvalue argument{};
  argument.z = value ? JNI_TRUE : JNI_FALSE;
  return callJavaStatic(env, activityClass, setter, "(Z)V", argument);
}
