#include "host/jni/jni_host_bridge.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "host/jni/jni_thread.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"jni"};
}  // namespace

namespace host {
namespace {

// The bridges that getPoint may reach, oldest first. Weak: a bridge's life
// belongs to the application, not to the Java side.
struct Receivers {
  std::mutex mutex;
  std::vector<std::weak_ptr<JniHostBridge>> bridges;
};

Receivers& receivers() {
  static Receivers instance;
  return instance;
}

void addReceiver(const std::shared_ptr<JniHostBridge>& bridge) {
  Receivers& all = receivers();
  std::lock_guard lock(all.mutex);
  std::erase_if(all.bridges, [](const auto& weak) { return weak.expired(); });
  all.bridges.push_back(bridge);
}

// Newest first, so that a bridge that replaced another receives the credits.
std::vector<std::shared_ptr<JniHostBridge>> liveReceivers() {
  Receivers& all = receivers();
  std::vector<std::shared_ptr<JniHostBridge>> live;
  std::lock_guard lock(all.mutex);
  for (auto it = all.bridges.rbegin(); it != all.bridges.rend(); ++it) {
    if (std::shared_ptr<JniHostBridge> bridge = it->lock()) live.push_back(std::move(bridge));
  }
  return live;
}

// The native getPoint of the activity, on whichever Java thread the host
// credits from. It only hands the amount to a bridge, which posts it to the
// main thread; no game state is touched here.
void JNICALL nativeGetPoint(JNIEnv* env, jobject self, jint amount) {
  // The JNI calls below happen outside the receivers' lock.
  for (const std::shared_ptr<JniHostBridge>& bridge : liveReceivers()) {
    if (self != nullptr && env->IsInstanceOf(self, bridge->activityClass())) {
      bridge->getPoint(static_cast<std::int32_t>(amount));
      return;
    }
  }
  engine::logError(
      kLog, "credit of " + std::to_string(amount) + " coins dropped: no bridge for this activity");
}

}  // namespace

std::shared_ptr<JniHostBridge> JniHostBridge::create(JavaVM* vm, std::string_view className,
                                                     Poster poster) {
  JNIEnv* env = jniEnvForThisThread(vm);
  if (env == nullptr) return nullptr;
  const std::string name(className);
  const jclass local = env->FindClass(name.c_str());
  if (local == nullptr) {
    clearJavaException(env, "");
    engine::logError(kLog, "class " + name + " not found");
    return nullptr;
  }
  std::shared_ptr<JniHostBridge> bridge = create(vm, local, className, std::move(poster));
  env->DeleteLocalRef(local);
  return bridge;
}

std::shared_ptr<JniHostBridge> JniHostBridge::create(JavaVM* vm, jclass activityClass,
                                                     std::string_view className, Poster poster) {
  JNIEnv* env = jniEnvForThisThread(vm);
  if (env == nullptr || activityClass == nullptr) return nullptr;
  const auto global = static_cast<jclass>(env->NewGlobalRef(activityClass));
  if (global == nullptr) {
    clearJavaException(env, "");
    engine::logError(kLog, "no global reference for class " + std::string(className));
    return nullptr;
  }
  auto bridge = std::make_shared<JniHostBridge>(Passkey{}, vm, global, std::string(className),
                                                std::move(poster));
  // Without getPoint the bridge still calls out; purchases just never credit.
  registerGetPoint(env, global, className);
  addReceiver(bridge);
  return bridge;
}

bool JniHostBridge::registerGetPoint(JNIEnv* env, jclass activityClass,
                                     std::string_view className) {
  // JNI's table wants writable strings; RegisterNatives only reads them.
  const JNINativeMethod method{const_cast<char*>("getPoint"), const_cast<char*>("(I)V"),
                               reinterpret_cast<void*>(&nativeGetPoint)};
  if (env->RegisterNatives(activityClass, &method, 1) != JNI_OK) {
    clearJavaException(env, "");
    engine::logError(kLog,
                     "class " + std::string(className) + " declares no native void getPoint(int)");
    return false;
  }
  return true;
}

JniHostBridge::JniHostBridge(Passkey, JavaVM* vm, jclass globalClass, std::string className,
                             Poster poster)
    : HostBridge(std::move(poster)),
      vm_(vm),
      class_(globalClass),
      className_(std::move(className)) {}

JniHostBridge::~JniHostBridge() {
  if (JNIEnv* env = jniEnvForThisThread(vm_)) env->DeleteGlobalRef(class_);
}

std::optional<std::uintptr_t> JniHostBridge::found(JNIEnv* env, jmethodID id, std::string_view kind,
                                                   const std::string& name,
                                                   const std::string& descriptor) {
  if (id != nullptr) return reinterpret_cast<std::uintptr_t>(id);
  // A failed lookup leaves a NoSuchMethodError pending; no JNI call is legal
  // until it is cleared.
  clearJavaException(env, "");
  const std::string what = className_ + " has no " + std::string(kind) + " " + name + descriptor;
  engine::logErrorOnce(kLog, "" + what, what);
  return std::nullopt;
}

std::optional<std::uintptr_t> JniHostBridge::findStatic(const std::string& name,
                                                        const std::string& descriptor) {
  JNIEnv* env = jniEnvForThisThread(vm_);
  if (env == nullptr) return std::nullopt;
  return found(env, env->GetStaticMethodID(class_, name.c_str(), descriptor.c_str()),
               "static method", name, descriptor);
}

std::optional<std::uintptr_t> JniHostBridge::findMethod(const std::string& name,
                                                        const std::string& descriptor) {
  JNIEnv* env = jniEnvForThisThread(vm_);
  if (env == nullptr) return std::nullopt;
  return found(env, env->GetMethodID(class_, name.c_str(), descriptor.c_str()), "method", name,
               descriptor);
}

HostObject JniHostBridge::invokeObject(const StaticMethod& method) {
  JNIEnv* env = jniEnvForThisThread(vm_);
  if (env == nullptr) return {};
  const jobject local =
      env->CallStaticObjectMethodA(class_, reinterpret_cast<jmethodID>(method.id), nullptr);
  if (clearJavaException(env, className_ + "." + method.name) || local == nullptr) {
    if (local != nullptr) env->DeleteLocalRef(local);
    return {};
  }
  // A global reference: the object may be kept past this call and used or
  // released on another thread, where a local reference would be invalid.
  const jobject global = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
  if (global == nullptr) {
    clearJavaException(env, "");
    return {};
  }
  JavaVM* vm = vm_;
  return wrapObject(std::shared_ptr<void>(global, [vm](void* ref) {
    if (JNIEnv* releasing = jniEnvForThisThread(vm))
      releasing->DeleteGlobalRef(static_cast<jobject>(ref));
  }));
}

bool JniHostBridge::invokeBoolean(const StaticMethod& method) {
  JNIEnv* env = jniEnvForThisThread(vm_);
  if (env == nullptr) return false;
  const jboolean answer =
      env->CallStaticBooleanMethodA(class_, reinterpret_cast<jmethodID>(method.id), nullptr);
  if (clearJavaException(env, className_ + "." + method.name)) return false;
  return answer == JNI_TRUE;
}

void JniHostBridge::invokeVoid(const HostObject& object, const InstanceMethod& method) {
  JNIEnv* env = jniEnvForThisThread(vm_);
  if (env == nullptr) return;
  const auto target = static_cast<jobject>(objectRef(object));
  // The method was resolved on the activity's class; calling it on an object
  // of another class (getInstance returns a plain Object) would be undefined.
  if (!env->IsInstanceOf(target, class_)) {
    engine::logError(kLog, "" + method.name + " skipped: the object is not a " + className_);
    return;
  }
  env->CallVoidMethodA(target, reinterpret_cast<jmethodID>(method.id), nullptr);
  clearJavaException(env, className_ + "." + method.name);
}

}  // namespace host
