#include "host/desktop/desktop_host_bridge.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "host/bridge/activity_operations.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"host"};
}  // namespace

namespace host {

DesktopHostBridge::DesktopHostBridge(Poster poster, Settings settings)
    : HostBridge(std::move(poster)), settings_(settings) {
  // At most a day: a store that takes longer has failed, and the clock's
  // arithmetic must not overflow.
  settings_.purchaseDelaySeconds = std::clamp(settings_.purchaseDelaySeconds, 0.0, 86400.0);
  if (!(settings_.purchaseDelaySeconds >= 0.0)) settings_.purchaseDelaySeconds = 0.0;  // NaN
  if (!settings_.timer) purchases_ = std::thread([this] { runPurchases(); });
}

DesktopHostBridge::~DesktopHostBridge() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (purchases_.joinable()) purchases_.join();
}

std::optional<std::uintptr_t> DesktopHostBridge::findStatic(const std::string& name,
                                                            const std::string& descriptor) {
  return findActivityOperation(name, true, descriptor);
}

std::optional<std::uintptr_t> DesktopHostBridge::findMethod(const std::string& name,
                                                            const std::string& descriptor) {
  return findActivityOperation(name, false, descriptor);
}

HostObject DesktopHostBridge::invokeObject(const StaticMethod&) {
  // getInstance is the one static method returning an object.
  return wrapObject(instance_);
}

bool DesktopHostBridge::invokeBoolean(const StaticMethod&) {
  return settings_.musicPlay;
}

void DesktopHostBridge::invokeVoid(const HostObject&, const InstanceMethod& method) {
  // An id this bridge did not hand out names none of its operations.
  if (method.id >= kActivityOperations.size()) return;
  const ActivityOperation& op = kActivityOperations[method.id];
  if (op.purchase > 0) {
    const std::int32_t coins = kCoinPackCoins[static_cast<std::size_t>(op.purchase - 1)];
    if (settings_.timer) {
      settings_.timer(settings_.purchaseDelaySeconds,
                      [self = std::weak_ptr<DesktopHostBridge*>(self_), coins] {
                        if (const auto bridge = self.lock()) (*bridge)->getPoint(coins);
                      });
      return;
    }
    const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(settings_.purchaseDelaySeconds));
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(Purchase{std::chrono::steady_clock::now() + delay, coins});
    }
    wake_.notify_one();
    return;
  }
  // exitGame1 and exitGame2 both ask to leave.
  if (!exitHandler_) {
    engine::logErrorOnce(kLog, "desktop host exit",
                         "desktop: " + method.name + " asked to leave, but no exit handler is set");
    return;
  }
  const std::function<void()> handler = exitHandler_;
  handler();
}

void DesktopHostBridge::runPurchases() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (stopping_) return;
    const Moment due = pending_.front().due;
    // Waits for the due moment or a stop, whichever comes first.
    wake_.wait_until(lock, due, [this] { return stopping_; });
    if (stopping_) return;
    if (std::chrono::steady_clock::now() < due) continue;
    const std::int32_t coins = pending_.front().coins;
    pending_.pop_front();
    // The poster is the application's; it is not called under our lock.
    lock.unlock();
    getPoint(coins);
    lock.lock();
  }
}

}  // namespace host
