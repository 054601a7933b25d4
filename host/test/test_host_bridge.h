#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/host_bridge.h"

namespace host {

/// A scriptable host for tests and the headless runner. It offers the
/// activity's operations (getInstance, isMusicPlay, exitGame1, exitGame2,
/// pay1 ... pay13 with their descriptors), records every resolution attempt
/// and every call, and can be told that a resolution fails or that the
/// activity is null.
class TestHostBridge final : public HostBridge {
 public:
  /// Seconds, stamped on every record (a virtual clock in tests).
  using TimeSource = std::function<double()>;

  enum class CallKind {
    kResolveStatic,
    kResolveMethod,
    kCallObject,
    kCallBoolean,
    kCallVoid,
  };

  /// One resolution attempt or call, in the order they happened.
  struct Call {
    CallKind kind = CallKind::kCallVoid;
    std::string op;          ///< the operation's name, e.g. "exitGame2"
    bool succeeded = false;  ///< resolved; a non-null object; for the other calls, true
    double timeSeconds = 0;  ///< the time source's reading at the call
  };

  /// `poster` carries credits to the main thread; `now` stamps the records.
  TestHostBridge(Poster poster, TimeSource now);

  /// From now on the resolution of `name` fails (any operation, static or not).
  void failResolution(std::string_view name);
  /// Undoes failResolution.
  void allowResolution(std::string_view name);
  /// getInstance returns null while set (default: the activity).
  void setInstanceNull(bool isNull);
  /// isMusicPlay's answer (default true).
  void setMusicPlay(bool musicPlay);

  /// Calls getPoint(amount) from another thread and waits for that thread,
  /// as a completed purchase would: when it returns, the credit sits in the
  /// poster's queue.
  void credit(std::int32_t amount);

  /// Every record so far.
  std::vector<Call> calls() const;
  /// How often `op` was called (resolutions not counted).
  int timesCalled(std::string_view op) const;
  /// Forgets the records.
  void clearCalls();

 protected:
  std::optional<std::uintptr_t> findStatic(const std::string& name,
                                           const std::string& descriptor) override;
  std::optional<std::uintptr_t> findMethod(const std::string& name,
                                           const std::string& descriptor) override;
  HostObject invokeObject(const StaticMethod& method) override;
  bool invokeBoolean(const StaticMethod& method) override;
  void invokeVoid(const HostObject& object, const InstanceMethod& method) override;

 private:
  std::optional<std::uintptr_t> find(CallKind kind, const std::string& name, bool isStatic,
                                     const std::string& descriptor);
  void record(CallKind kind, const std::string& op, bool succeeded);

  TimeSource now_;
  // The activity, as the object getInstance hands out.
  std::shared_ptr<void> instance_ = std::make_shared<int>(0);
  // Records may come from any thread the game calls on; a lock keeps them whole.
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::set<std::string, std::less<>> failing_;
  bool instanceNull_ = false;
  bool musicPlay_ = true;
};

}  // namespace host
