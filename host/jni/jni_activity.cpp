/*
 * Carries the VM and the activity's class from library load to the later moment when a bridge is
 * made. onJniLoad fills one mutex-guarded record and installJniHostBridge reads it, so loading
 * must come first.
 */
#include "host/jni/jni_activity.h"

#include <mutex>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "host/jni/jni_thread.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"jni"};
}  // namespace

namespace host {
namespace {

struct Loaded {
  std::mutex mutex;
  JavaVM* vm = nullptr;
  jclass activityClass = nullptr;  // global reference
};

Loaded& loaded() {
  static Loaded instance;
  return instance;
}

}  // namespace

jint onJniLoad(JavaVM* vm) {
  void* rawEnv = nullptr;
  if (vm == nullptr || vm->GetEnv(&rawEnv, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  const auto env = static_cast<JNIEnv*>(rawEnv);

  const std::string name(kActivityClassName);
  jclass global = nullptr;
  if (const jclass local = env->FindClass(name.c_str())) {
    global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
  }
  // A failed FindClass leaves a Java exception pending, which would otherwise be thrown in the
  // Java code loading the library.
  clearJavaException(env, "");
  if (global == nullptr) {
    engine::logError(kLog, "class " + name + " not found; the game runs without its host");
  } else {
    JniHostBridge::registerGetPoint(env, global, kActivityClassName);
  }

  Loaded& state = loaded();
  std::lock_guard lock(state.mutex);
  // On a repeated load the earlier global reference is released; existing bridges hold their own.
  if (state.activityClass != nullptr) env->DeleteGlobalRef(state.activityClass);
  state.vm = vm;
  state.activityClass = global;
  return JNI_VERSION_1_6;
}

std::shared_ptr<JniHostBridge> installJniHostBridge(HostBridge::Poster poster) {
  Loaded& state = loaded();
  std::shared_ptr<JniHostBridge> bridge;
  {
    // Held through create, so that a concurrent onJniLoad cannot delete the class reference before
    // the bridge has taken its own.
    std::lock_guard lock(state.mutex);
    if (state.activityClass == nullptr) return nullptr;
    bridge =
        JniHostBridge::create(state.vm, state.activityClass, kActivityClassName, std::move(poster));
  }
  // create can still return null, for instance when this thread cannot be attached.
  if (bridge) setHostBridge(bridge);
  return bridge;
}

}  // namespace host
