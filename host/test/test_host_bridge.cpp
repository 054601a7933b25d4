/*
 * Plays the host without any Java: resolutions are answered from the activity's operation table
 * and calls from preset flags, and both end in record, which appends them to one log that tests
 * read back. One mutex guards the log, the flags and the set of failing names. It is not recursive
 * and record takes it, so the callers copy what they need in a short inner scope and release it
 * before they record.
 */
#include "host/test/test_host_bridge.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "host/bridge/activity_operations.h"

namespace host {

TestHostBridge::TestHostBridge(Poster poster, TimeSource now)
    : HostBridge(std::move(poster)), now_(std::move(now)) {}

void TestHostBridge::failResolution(std::string_view name) {
  std::lock_guard lock(mutex_);
  failing_.emplace(name);
}

void TestHostBridge::allowResolution(std::string_view name) {
  std::lock_guard lock(mutex_);
  // find takes the view directly through std::less<>, and erasing by iterator avoids building a
  // std::string; a name that was not set to fail changes nothing.
  if (const auto it = failing_.find(name); it != failing_.end()) failing_.erase(it);
}

void TestHostBridge::setInstanceNull(bool isNull) {
  std::lock_guard lock(mutex_);
  instanceNull_ = isNull;
}

void TestHostBridge::setMusicPlay(bool musicPlay) {
  std::lock_guard lock(mutex_);
  musicPlay_ = musicPlay;
}

void TestHostBridge::credit(std::int32_t amount) {
  std::thread store([this, amount] { getPoint(amount); });
  store.join();
}

std::vector<TestHostBridge::Call> TestHostBridge::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int TestHostBridge::timesCalled(std::string_view op) const {
  std::lock_guard lock(mutex_);
  // Resolving exitGame2 and then calling it leaves two records under the same name; only the call
  // counts, so the answer is 1.
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [op](const Call& call) {
    return call.op == op && call.kind != CallKind::kResolveStatic &&
           call.kind != CallKind::kResolveMethod;
  }));
}

void TestHostBridge::clearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

std::optional<std::uintptr_t> TestHostBridge::findStatic(const std::string& name,
                                                         const std::string& descriptor) {
  return find(CallKind::kResolveStatic, name, true, descriptor);
}

std::optional<std::uintptr_t> TestHostBridge::findMethod(const std::string& name,
                                                         const std::string& descriptor) {
  return find(CallKind::kResolveMethod, name, false, descriptor);
}

std::optional<std::uintptr_t> TestHostBridge::find(CallKind kind, const std::string& name,
                                                   bool isStatic, const std::string& descriptor) {
  std::optional<std::size_t> index = findActivityOperation(name, isStatic, descriptor);
  bool told;
  {
    std::lock_guard lock(mutex_);
    told = failing_.contains(name);
  }
  // A name told to fail loses its index here, so it is logged and answered just like an operation
  // the table does not hold.
  if (told) index.reset();
  record(kind, name, index.has_value());
  if (!index) return std::nullopt;
  // The table index serves as the method id. Success rests on the optional holding a value, not on
  // the number being non-zero.
  return *index;
}

HostObject TestHostBridge::invokeObject(const StaticMethod& method) {
  bool isNull;
  {
    std::lock_guard lock(mutex_);
    isNull = instanceNull_;
  }
  // getInstance is the one static method returning an object.
  record(CallKind::kCallObject, method.name, !isNull);
  return isNull ? HostObject() : wrapObject(instance_);
}

bool TestHostBridge::invokeBoolean(const StaticMethod& method) {
  bool answer;
  {
    std::lock_guard lock(mutex_);
    answer = musicPlay_;
  }
  record(CallKind::kCallBoolean, method.name, true);
  return answer;
}

void TestHostBridge::invokeVoid(const HostObject&, const InstanceMethod& method) {
  record(CallKind::kCallVoid, method.name, true);
}

void TestHostBridge::record(CallKind kind, const std::string& op, bool succeeded) {
  // Read the time outside the lock: the time source is the caller's code.
  const double time = now_ ? now_() : 0.0;
  std::lock_guard lock(mutex_);
  calls_.push_back(Call{kind, op, succeeded, time});
}

}  // namespace host
