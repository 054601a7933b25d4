#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "host/bridge/host_bridge.h"

namespace host {

/// The host of the desktop game. Leaving (exitGame1, exitGame2) calls the
/// application's exit handler; isMusicPlay answers from a setting; a purchase
/// (pay1 ... pay13) is credited, as a store would, from another thread after
/// a short real delay, through getPoint (the pack's kCoinPackCoins). Where
/// the program has no threads (the browser), a timer of the program's own
/// counts the delay instead.
class DesktopHostBridge final : public HostBridge {
 public:
  /// Runs `task` on the main thread once `seconds` of real time have passed.
  using Timer = std::function<void(double seconds, Task task)>;

  struct Settings {
    bool musicPlay = true;              ///< isMusicPlay's answer
    double purchaseDelaySeconds = 0.8;  ///< real time from a pay call to its credit, 0 to 86400
    /// When set, purchases wait on this timer and no thread is started. A
    /// credit due after the bridge has gone is dropped.
    Timer timer = nullptr;
  };

  /// `poster` carries the credits to the main thread.
  explicit DesktopHostBridge(Poster poster) : DesktopHostBridge(std::move(poster), Settings{}) {}
  DesktopHostBridge(Poster poster, Settings settings);
  /// Stops the purchase thread (if any); purchases not yet credited are abandoned.
  ~DesktopHostBridge() override;

  /// What leaving does; called on the main thread by exitGame1 and exitGame2.
  /// The game has saved its progress before it asks to leave. Main thread only.
  void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }

 protected:
  std::optional<std::uintptr_t> findStatic(const std::string& name,
                                           const std::string& descriptor) override;
  std::optional<std::uintptr_t> findMethod(const std::string& name,
                                           const std::string& descriptor) override;
  HostObject invokeObject(const StaticMethod& method) override;
  bool invokeBoolean(const StaticMethod& method) override;
  void invokeVoid(const HostObject& object, const InstanceMethod& method) override;

 private:
  using Moment = std::chrono::steady_clock::time_point;
  struct Purchase {
    Moment due;
    std::int32_t coins = 0;
  };

  void runPurchases();

  Settings settings_;
  std::function<void()> exitHandler_;
  // The activity, as the object getInstance hands out.
  std::shared_ptr<void> instance_ = std::make_shared<int>(0);

  // What a timer's credit holds to learn whether the bridge is still there.
  std::shared_ptr<DesktopHostBridge*> self_ = std::make_shared<DesktopHostBridge*>(this);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Purchase> pending_;  // in order of `due`: every purchase waits the same delay
  bool stopping_ = false;
  // Last, so that it stops before the members it uses go.
  std::thread purchases_;
};

}  // namespace host
