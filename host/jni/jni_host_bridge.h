#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <string_view>

#include "host/bridge/host_bridge.h"

namespace host {

/// The bridge through JNI: the activity is a Java class, each operation is
/// resolved by name and descriptor at the moment of use (GetStaticMethodID,
/// GetMethodID), and the class's native `void getPoint(int)` carries credits
/// into the game.
///
/// A failed resolution or a call that throws leaves no Java exception
/// pending. Every local reference the bridge makes is released before it
/// returns; objects are held as global references, released with the last
/// copy of their HostObject. Any thread may use the bridge: a thread that is
/// not attached to the VM is attached (and detached when it ends).
class JniHostBridge final : public HostBridge {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  /// Finds the class `className` (slashes, "com/pocketbrawl/game/AppActivity")
  /// with the calling thread's class loader, registers its getPoint and
  /// returns the bridge; null, with a line on stderr, when the class is not
  /// found. `vm` must outlive the bridge; `poster` must not be empty.
  static std::shared_ptr<JniHostBridge> create(JavaVM* vm, std::string_view className,
                                               Poster poster);

  /// The same with the class already found (any kind of reference: the
  /// bridge keeps a global reference of its own). Null when `activityClass`
  /// is null.
  static std::shared_ptr<JniHostBridge> create(JavaVM* vm, jclass activityClass,
                                               std::string_view className, Poster poster);

  /// Binds the native `void getPoint(int)` of `activityClass` to the bridges
  /// of that class: a call reaches the newest live bridge whose class the
  /// object belongs to, and is dropped (with a line on stderr) when there is
  /// none. False, with no exception left pending, when the class declares no
  /// such native method.
  static bool registerGetPoint(JNIEnv* env, jclass activityClass, std::string_view className);

  /// Use create.
  JniHostBridge(Passkey, JavaVM* vm, jclass globalClass, std::string className, Poster poster);
  ~JniHostBridge() override;

  /// The activity's class (a global reference owned by the bridge).
  jclass activityClass() const { return class_; }

 protected:
  std::optional<std::uintptr_t> findStatic(const std::string& name,
                                           const std::string& descriptor) override;
  std::optional<std::uintptr_t> findMethod(const std::string& name,
                                           const std::string& descriptor) override;
  HostObject invokeObject(const StaticMethod& method) override;
  bool invokeBoolean(const StaticMethod& method) override;
  void invokeVoid(const HostObject& object, const InstanceMethod& method) override;

 private:
  std::optional<std::uintptr_t> found(JNIEnv* env, jmethodID id, std::string_view kind,
                                      const std::string& name, const std::string& descriptor);

  JavaVM* vm_;
  jclass class_;  // global reference
  std::string className_;
};

}  // namespace host
