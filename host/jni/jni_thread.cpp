#include "host/jni/jni_thread.h"

#include <string>

#include "engine/base/log.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"jni"};
}  // namespace

namespace host {
namespace {

// Detaches, when its thread ends, the thread that jniEnvForThisThread
// attached: a thread must not end attached, or the VM keeps waiting for it.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};

thread_local AttachedThread attachedThread;

}  // namespace

JNIEnv* jniEnvForThisThread(JavaVM* vm) {
  if (vm == nullptr) return nullptr;
  void* env = nullptr;
  const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (state == JNI_OK) return static_cast<JNIEnv*>(env);
  if (state != JNI_EDETACHED) {
    engine::logError(kLog, "the VM does not offer JNI 1.6 to this thread");
    return nullptr;
  }
  // A daemon, so that a thread of ours never holds up the VM's shutdown.
  if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK || env == nullptr) {
    engine::logError(kLog, "cannot attach this thread to the VM");
    return nullptr;
  }
  attachedThread.vm = vm;
  return static_cast<JNIEnv*>(env);
}

bool clearJavaException(JNIEnv* env, std::string_view what) {
  if (env == nullptr || !env->ExceptionCheck()) return false;
  env->ExceptionClear();
  if (!what.empty()) engine::logError(kLog, "" + std::string(what) + " threw a Java exception");
  return true;
}

}  // namespace host
