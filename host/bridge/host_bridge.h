#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/bridge/host_object.h"
#include "host/bridge/method_descriptor.h"

namespace host {

/// A static method of the host activity, resolved by name and descriptor.
/// Valid only with the bridge that resolved it.
struct StaticMethod {
  std::string name;
  ReturnKind returns = ReturnKind::kVoid;
  std::uintptr_t id = 0;  ///< the bridge's own handle of the method
};

/// An instance method of the host activity, resolved by name and "()V".
/// Valid only with the bridge that resolved it.
struct InstanceMethod {
  std::string name;
  std::uintptr_t id = 0;  ///< the bridge's own handle of the method
};

/// The game's one contact with the host activity (`AppActivity`).
///
/// The game calls out by resolving a method by name and descriptor at the
/// moment of use, every resolution able to fail, and calling what it
/// resolved. Each step is its own call so that the game writes them one by
/// one, stopping where one fails:
///
///     const std::shared_ptr<host::HostBridge> bridge = host::hostBridge();
///     const auto getInstance = bridge->resolveStatic("getInstance", "()Ljava/lang/Object;");
///     if (!getInstance) return;
///     const host::HostObject activity = bridge->callObject(*getInstance);
///     const auto exitGame2 = bridge->resolveMethod("exitGame2", "()V");
///     if (!exitGame2) return;
///     if (activity.isNull()) return;
///     bridge->callVoid(activity, *exitGame2);
///
/// The host calls in through `getPoint`, on any thread; the bridge carries
/// the amount onto the main thread through the poster given at construction
/// and hands it to the point handler there.
///
/// Threads: resolutions and calls are made on the main thread; `getPoint` may
/// come from any thread. The bridge never calls the point handler itself: it
/// only runs inside a task that the poster's queue runs.
class HostBridge {
 public:
  using Task = std::function<void()>;
  /// Hands a task to the main thread; callable from any thread. The
  /// application connects it to the director's main-thread queue.
  using Poster = std::function<void(Task)>;
  /// Receives a credited amount of coins, on the main thread.
  using PointHandler = std::function<void(std::int32_t)>;

  virtual ~HostBridge() = default;
  HostBridge(const HostBridge&) = delete;
  HostBridge& operator=(const HostBridge&) = delete;

  /// Resolves a static method of the activity. Nullopt when the host has no
  /// such method, or when the descriptor is not a no-argument method
  /// returning void, a boolean or an object.
  std::optional<StaticMethod> resolveStatic(std::string_view name, std::string_view descriptor);

  /// Resolves an instance method of the activity; the descriptor must be "()V".
  /// Nullopt when the host has no such method.
  std::optional<InstanceMethod> resolveMethod(std::string_view name, std::string_view descriptor);

  /// Calls a static method that returns an object. The result may be null,
  /// and is null when the call fails (a method of another kind, a host error).
  HostObject callObject(const StaticMethod& method);

  /// Calls a static method that returns a boolean; false when the call fails.
  bool callBoolean(const StaticMethod& method);

  /// Calls an instance method on `object`. Does nothing when the object is
  /// null or was made by another bridge.
  void callVoid(const HostObject& object, const InstanceMethod& method);

  /// Sets the receiver of credited coins (empty: credits are dropped, with a
  /// line on stderr). Main thread only.
  void setPointHandler(PointHandler handler);
  /// Sets who hears of each credit on the main thread, inside the same task
  /// and just before the point handler (the desktop's replay recorder notes
  /// the frame a credit lands in). Empty: nobody. Main thread only.
  void setPointObserver(PointHandler observer);

  /// The host's credit of `amount` coins. Any thread, the main thread
  /// included: the handler never runs inside this call, but in a task posted
  /// to the main thread. A credit whose bridge is gone by the time its task
  /// runs is dropped.
  void getPoint(std::int32_t amount);

 protected:
  /// `poster` must not be empty.
  explicit HostBridge(Poster poster);

  // The host's side of each step; the public operations have already checked
  // the descriptor, the method's kind and the object.
  virtual std::optional<std::uintptr_t> findStatic(const std::string& name,
                                                   const std::string& descriptor) = 0;
  virtual std::optional<std::uintptr_t> findMethod(const std::string& name,
                                                   const std::string& descriptor) = 0;
  virtual HostObject invokeObject(const StaticMethod& method) = 0;
  virtual bool invokeBoolean(const StaticMethod& method) = 0;
  /// `object` is never null here.
  virtual void invokeVoid(const HostObject& object, const InstanceMethod& method) = 0;

  /// Wraps a host reference as this bridge's object; `ref` owns it (its
  /// deleter releases it) and may be null.
  HostObject wrapObject(std::shared_ptr<void> ref) const {
    return HostObject(std::move(ref), this);
  }
  /// The host reference inside one of this bridge's objects.
  static void* objectRef(const HostObject& object) { return object.ref_.get(); }

 private:
  // Lives apart from the bridge so that a posted credit can tell whether the
  // bridge still exists when it runs.
  struct PointState {
    PointHandler handler;
    PointHandler observer;
  };

  Poster poster_;
  std::shared_ptr<PointState> points_ = std::make_shared<PointState>();
};

/// Makes `bridge` the process-wide current bridge (null: none). Any thread.
/// Install it before the game launches: the game sets its point handler on
/// the bridge that is current at launch, and a bridge installed later has
/// none (its credits are dropped, with a line on stderr).
void setHostBridge(std::shared_ptr<HostBridge> bridge);

/// The current bridge; never null. With none set it is a bridge on which
/// every resolution fails, so the game's calls become no-ops. Any thread.
std::shared_ptr<HostBridge> hostBridge();

}  // namespace host
